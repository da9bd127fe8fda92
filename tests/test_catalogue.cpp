// The text catalogue: its 592 entries in three languages, the named entries
// the code uses, the rows whose texts are fixed, the Chinese columns'
// completeness and scripts, the data file format, language switching and the
// language fonts.

#include "shell/catalogue/catalogue_file.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/fonts/language_font.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTest>
#include <QWidget>

using namespace doralix;

namespace {

// Rows that are empty in all three languages. Row 214 is not listed because its English and
// Traditional texts are empty but its Simplified text is "1".
const QList<int> kEmptyEntries{241, 251, 261, 271, 276, 293, 310, 327, 332, 335, 347,
                               352, 358, 361, 369, 373, 382, 392, 397, 414, 431, 448};
// Rows whose Chinese texts are given as they are, not translated from the
// English (a model name in place of "Controller", "LED" for "KED", ...).
const QList<int> kGivenRows{183, 187, 188, 191, 193, 194, 214, 353, 391};

// Reports whether every character of `text` exists in `codec`; an empty text always passes.
// Converting the result to QByteArray makes the encoding actually run, and hasError then tells
// whether any character could not be encoded.
bool Encodes(const char *codec, const QString &text)
{
    QStringEncoder encoder(codec);
    (void)encoder.encode(text).operator QByteArray();
    return !encoder.hasError();
}

} // namespace

// Test cases that read the catalogue through Text() and the header of named entries. The language
// they leave set is reset before each case by init().
class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // languageSelection and languageFonts change the current language, so each case starts again
    // from English.
    void init()
    {
        SetLanguageIndex(kEnglish);
    }

    // Parses the bundled data file directly and then samples Text() at the ends of the range.
    void dataFileHoldsEveryEntry()
    {
        QVERIFY(!Text(text::kProgramTitle).isEmpty()); // loads the catalogue and its resource
        QFile file(QStringLiteral(":/catalogue/text_catalogue.tsv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        // kCatalogueSize is the row count the parser demands, so a file with more or fewer lines
        // fails here rather than loading short.
        const auto rows = ParseCatalogueFile(file.readAll(), kCatalogueSize, &error);
        QVERIFY2(rows.has_value(), qPrintable(error));
        QCOMPARE(rows->size(), 592);
        QCOMPARE(Text(461, kEnglish), QStringLiteral("Error"));
        QCOMPARE(Text(465, kEnglish), QStringLiteral("Skip them and send the other cards?"));
        // Valid ids run from 0 to 591, so 592 is one past the end; it and -1 both give an empty
        // string rather than failing.
        QCOMPARE(Text(592, kEnglish), QString());
        QCOMPARE(Text(-1, kSimplifiedChinese), QString());
    }

    // Every name in text_entries.h stands for a worded entry of the catalogue,
    // its comment quotes that entry's English text, and the names follow the
    // entry numbers upwards, so no two of them share a number.
    void namedEntriesMatchTheCatalogue()
    {
        QFile header(QStringLiteral(DORALIX_TEXT_ENTRIES_HEADER));
        QVERIFY2(header.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(header.fileName()));
        // The whole line must have exactly this form. Capture 1 is the entry number and capture 2
        // the quoted English text. The greedy .* reaches the last quote, so texts that contain
        // quotes still match.
        static const QRegularExpression named(QStringLiteral(R"re(^inline constexpr TextId k\w+ = (\d+); +// "(.*)"$)re"));
        int previous = -1;
        int count = 0;
        for (const QString &line : QString::fromUtf8(header.readAll()).split(u'\n')) {
            // Includes, comments and namespace lines carry no constexpr and are passed over; any
            // constexpr line that misses the pattern fails.
            if (!line.contains(QLatin1String("constexpr")))
                continue;
            const QRegularExpressionMatch match = named.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("not a named entry: ") + line));
            const int id = match.captured(1).toInt();
            // Strictly increasing numbers rule out both repeats and reordering in a single pass.
            QVERIFY2(id > previous, qPrintable(QStringLiteral("number repeated or out of order: ") + line));
            QVERIFY2(id < kCatalogueSize, qPrintable(QStringLiteral("no such entry: ") + line));
            const QString english = Text(id, kEnglish);
            QVERIFY2(!english.isEmpty(), qPrintable(QStringLiteral("empty entry: ") + line));
            QVERIFY2(match.captured(2) == english, qPrintable(line + QStringLiteral(" <> ") + english));
            previous = id;
            ++count;
        }
        // Keeps a header that yielded no named lines from passing without checking anything.
        QVERIFY(count > 0);
    }

    // Checks every id, not just the listed ones: English must be empty exactly for kEmptyEntries
    // and 214. The Chinese columns are checked only for the listed rows, since 214 holds "1" in
    // Simplified.
    void emptyEntries()
    {
        for (int id = 0; id < kCatalogueSize; ++id) {
            const bool empty = kEmptyEntries.contains(id) || id == 214;
            QVERIFY2(Text(id, kEnglish).isEmpty() == empty, qPrintable(QString::number(id)));
            if (kEmptyEntries.contains(id)) {
                QVERIFY(Text(id, kTraditionalChinese).isEmpty());
                QVERIFY(Text(id, kSimplifiedChinese).isEmpty());
            }
        }
    }

    // Rows whose three texts are pinned exactly, including those kept identical across languages
    // and those given rather than translated.
    void fixedRows_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("traditional");
        QTest::addColumn<QString>("simplified");
        const QString title = QStringLiteral("Doralix (QX410/420/440/470/480/540/840) V0110");
        QTest::newRow("0") << 0 << title << title << title;
        QTest::newRow("2") << 2 << "COM" << "COM" << "COM";
        QTest::newRow("3") << 3 << "TCP Server" << "TCP Server" << "TCP Server";
        QTest::newRow("4") << 4 << "UDP" << "UDP" << "UDP";
        QTest::newRow("183") << 183 << "Scanning ..." << "掃描中，請稍待...." << "扫描中，请稍待....";
        QTest::newRow("187") << 187 << "Communication Error!" << "通訊錯誤!" << "通讯错误!";
        QTest::newRow("188") << 188 << "Communication ok." << "通訊成功." << "通讯成功.";
        QTest::newRow("191") << 191 << "System Message" << "系統訊息" << "系统讯息";
        QTest::newRow("193") << 193 << "couldn't find QXRWU5" << "搜尋不到增卡機" << "搜寻不到增卡机";
        QTest::newRow("194") << 194 << "Scanning..... QXRWU5" << "搜尋增卡機中，請稍待...."
                             << "搜寻增卡机中，请稍待....";
        // The one row empty in English that still has a Simplified text.
        QTest::newRow("214") << 214 << "" << "" << "1";
        QTest::newRow("353") << 353 << "OK KED" << "OK LED" << "OK LED";
        // The English trailing blanks are part of the text; the Chinese columns hold a model name
        // instead of a translation.
        QTest::newRow("391") << 391 << "Controller       " << "QX420NT2" << "QX420NT2";
    }

    void fixedRows()
    {
        QFETCH(int, id);
        QFETCH(QString, english);
        QFETCH(QString, traditional);
        QFETCH(QString, simplified);
        QCOMPARE(Text(id, kEnglish), english);
        QCOMPARE(Text(id, kTraditionalChinese), traditional);
        QCOMPARE(Text(id, kSimplifiedChinese), simplified);
    }

    // English texts are kept character for character, misspellings and stray blanks included. A
    // doubled ampersand is how a Qt label shows one literal "&".
    void englishKeepsItsOddities_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("english");
        QTest::newRow("accelerator") << 5 << "&Connect";
        QTest::newRow("doubled ampersand") << 11 << "Parameter && CardData Backup To PC";
        QTest::newRow("Mutil") << 107 << "Mutil Card Number";
        QTest::newRow("apostrophe") << 190 << "couldn't find";
        QTest::newRow("leading blanks") << 196 << "           to";
        QTest::newRow("leading blanks 2") << 206 << "    IODataCount";
        QTest::newRow("moudle") << 342 << "DI/DO moudle relay status changes";
        QTest::newRow("trailing blank") << 363 << "Emergent call for help alarm sound ";
        QTest::newRow("trailing blank 2") << 390 << "Keypad reader #8 ";
        QTest::newRow("comma") << 179 << "No use,";
    }

    void englishKeepsItsOddities()
    {
        QFETCH(int, id);
        QFETCH(QString, english);
        QCOMPARE(Text(id, kEnglish), english);
    }

    // Only entries whose English holds a Latin letter must be translated. Empty rows and ones made
    // of digits or punctuation may stay empty in Chinese.
    void everyWordedEntryIsTranslated()
    {
        static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
        for (int id = 0; id < kCatalogueSize; ++id) {
            if (!Text(id, kEnglish).contains(letters))
                continue;
            QVERIFY2(!Text(id, kTraditionalChinese).isEmpty(), qPrintable(QString::number(id)));
            QVERIFY2(!Text(id, kSimplifiedChinese).isEmpty(), qPrintable(QString::number(id)));
        }
    }

    void chineseColumnsUseTheirOwnScript()
    {
        // Failing here when a codec is unavailable means a failed encode below can only come from
        // an unencodable character.
        QVERIFY(QStringEncoder("Big5").isValid());
        QVERIFY(QStringEncoder("GB2312").isValid());
        // These two lines prove the codecs tell the scripts apart: the Traditional "門" is not in
        // GB2312 and the Simplified "门" is not in Big5.
        QVERIFY(!Encodes("GB2312", QStringLiteral("門")));
        QVERIFY(!Encodes("Big5", QStringLiteral("门")));
        int differing = 0;
        for (int id = 0; id < kCatalogueSize; ++id) {
            const QString traditional = Text(id, kTraditionalChinese);
            const QString simplified = Text(id, kSimplifiedChinese);
            const QString which = QString::number(id);
            // The two code pages hold only their own script's characters.
            QVERIFY2(Encodes("Big5", traditional), qPrintable(which + " " + traditional));
            QVERIFY2(Encodes("GB2312", simplified), qPrintable(which + " " + simplified));
            // A Traditional text with characters outside the simplified set
            // needs its own Simplified text.
            if (!Encodes("GB2312", traditional)) {
                QVERIFY2(simplified != traditional, qPrintable(which));
                ++differing;
            }
        }
        // Requires that most rows really carry a distinct Simplified text, so columns copied
        // wholesale cannot pass.
        QVERIFY(differing > 300);
    }

    // The recurring access-control terms read the same wherever they occur.
    void recurringTermsTranslatedAlike_data()
    {
        QTest::addColumn<QString>("english"); // case-insensitive pattern
        QTest::addColumn<QString>("traditional");
        QTest::addColumn<QString>("simplified");
        QTest::newRow("reader") << "reader" << "讀卡機" << "读卡器";
        QTest::newRow("door") << "door" << "門" << "门";
        QTest::newRow("relay") << "relay" << "繼電器" << "继电器";
        QTest::newRow("time zone") << "time ?zone" << "時區" << "时区";
        QTest::newRow("module") << "mo(du|ud)le" << "模組" << "模块";
        QTest::newRow("alarm") << "alarm" << "警報" << "警报";
        QTest::newRow("controller") << "controller" << "控制器" << "控制器";
        QTest::newRow("keypad") << "keypad" << "鍵盤" << "键盘";
        QTest::newRow("PIN") << "pin\\b|password|code" << "密碼" << "密码";
        QTest::newRow("status") << "status|state" << "狀態" << "状态";
        QTest::newRow("message") << "message" << "訊息" << "讯息";
        QTest::newRow("device") << "device" << "設備" << "设备";
        QTest::newRow("record") << "record" << "記錄" << "记录";
        QTest::newRow("disable") << "\\bdis(able|\\.)" << "停用" << "禁用";
        QTest::newRow("enable") << "\\ben(able|\\.)" << "啟用" << "启用";
        QTest::newRow("data") << "\\bdata\\b|carddata" << "資料" << "数据";
    }

    // Every English text that matches the pattern must contain the fixed term in both Chinese
    // columns.
    void recurringTermsTranslatedAlike()
    {
        QFETCH(QString, english);
        QFETCH(QString, traditional);
        QFETCH(QString, simplified);
        const QRegularExpression term(english, QRegularExpression::CaseInsensitiveOption);
        QVERIFY(term.isValid());
        int seen = 0;
        for (int id = 0; id < kCatalogueSize; ++id) {
            // Given rows are skipped. For example, row 391's English says "Controller" while its
            // Chinese holds a model name, so "控制器" would not be found there.
            if (kGivenRows.contains(id) || !Text(id, kEnglish).contains(term))
                continue;
            QVERIFY2(Text(id, kTraditionalChinese).contains(traditional),
                     qPrintable(QString::number(id) + " " + Text(id, kTraditionalChinese)));
            QVERIFY2(Text(id, kSimplifiedChinese).contains(simplified),
                     qPrintable(QString::number(id) + " " + Text(id, kSimplifiedChinese)));
            ++seen;
        }
        // A pattern that matches no row would pass vacuously, so at least one match is required.
        QVERIFY(seen > 0);
    }

    // An English text starting with "&" plus a letter must end, in both Chinese columns, with that
    // letter in upper case inside "(&…)"; for example "&Connect" needs a trailing "(&C)".
    void acceleratorsKeptInChinese()
    {
        static const QRegularExpression accelerator(QStringLiteral("^&([A-Za-z])"));
        int seen = 0;
        for (int id = 0; id < kCatalogueSize; ++id) {
            const QRegularExpressionMatch match = accelerator.match(Text(id, kEnglish));
            if (!match.hasMatch())
                continue;
            const QString marker = QStringLiteral("(&%1)").arg(match.captured(1).toUpper());
            QVERIFY2(Text(id, kTraditionalChinese).endsWith(marker), qPrintable(QString::number(id)));
            QVERIFY2(Text(id, kSimplifiedChinese).endsWith(marker), qPrintable(QString::number(id)));
            ++seen;
        }
        // Pins the exact number of accelerator rows, so one added or lost in English is noticed.
        QCOMPARE(seen, 6);
    }

    // Cases for the tab-separated format: an id and three texts per line, blanks inside fields
    // kept, CR before LF dropped, exactly four fields, ids in order, exactly the expected line
    // count, and UTF-8 only.
    void fileFormat_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("lastEnglish");
        QTest::newRow("blanks kept") << QByteArray("0\t a \t b\t c \n1\t  to\t\t1\n") << 2 << true << "  to";
        QTest::newRow("no final newline") << QByteArray("0\tx\ty\tz") << 1 << true << "x";
        // The trailing blank in "u " survives while the "\r" is stripped.
        QTest::newRow("Windows line ends") << QByteArray("0\tx\ty\tz\r\n1\tu \tv\tw\r\n") << 2 << true << "u ";
        QTest::newRow("three fields") << QByteArray("0\tx\ty\n") << 1 << false << "";
        QTest::newRow("five fields") << QByteArray("0\tx\ty\tz\tq\n") << 1 << false << "";
        QTest::newRow("out of order") << QByteArray("1\tx\ty\tz\n0\tx\ty\tz\n") << 2 << false << "";
        QTest::newRow("too few lines") << QByteArray("0\tx\ty\tz\n") << 2 << false << "";
        QTest::newRow("not UTF-8") << QByteArray("0\t\xb3\xa1\ty\tz\n") << 1 << false << "";
    }

    void fileFormat()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, rows);
        QFETCH(bool, valid);
        QFETCH(QString, lastEnglish);
        QString error;
        const auto parsed = ParseCatalogueFile(data, rows, &error);
        QCOMPARE(parsed.has_value(), valid);
        // An error message is set exactly when parsing fails, and is left empty on success.
        QCOMPARE(error.isEmpty(), valid);
        if (valid)
            QCOMPARE(parsed->last().at(kEnglish), lastEnglish);
    }

    // Out-of-range indices fall back to English. SelectLanguage also stores the index as a setting
    // and emits LanguageChanged with the new index; the spy is created after the SetLanguageIndex
    // calls, so only the two SelectLanguage calls are counted.
    void languageSelection()
    {
        SetLanguageIndex(kSimplifiedChinese);
        QCOMPARE(Text(text::kSystemMessage), QStringLiteral("系统讯息"));
        SetLanguageIndex(7);
        QCOMPARE(LanguageIndex(), int(kEnglish));

        QSignalSpy changed(&LanguageNotifier::Instance(), &LanguageNotifier::LanguageChanged);
        SelectLanguage(kTraditionalChinese);
        QCOMPARE(LanguageIndex(), int(kTraditionalChinese));
        QCOMPARE(ReadIntegerSetting(setting::kLanguageIndex), 1);
        QCOMPARE(Text(text::kCommunicationError), QStringLiteral("通訊錯誤!"));
        SelectLanguage(-3);
        QCOMPARE(LanguageIndex(), int(kEnglish));
        QCOMPARE(ReadIntegerSetting(setting::kLanguageIndex), 0);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(changed.at(1).at(0).toInt(), 0);
    }

    void languageFonts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("script");
        QTest::newRow("English") << int(kEnglish) << int(QFontDatabase::Latin);
        QTest::newRow("Traditional Chinese") << int(kTraditionalChinese) << int(QFontDatabase::TraditionalChinese);
        QTest::newRow("Simplified Chinese") << int(kSimplifiedChinese) << int(QFontDatabase::SimplifiedChinese);
    }

    // Skips when the system has no font for the script. Otherwise the language font must be
    // 10-point, neither bold nor italic, and from a family that covers the script.
    // ApplyLanguageFont uses the current language's font and black window text.
    void languageFonts()
    {
        QFETCH(int, language);
        QFETCH(int, script);
        const auto system = static_cast<QFontDatabase::WritingSystem>(script);
        if (QFontDatabase::families(system).isEmpty())
            QSKIP("no font with this script is installed");
        const QFont font = LanguageFont(language);
        QCOMPARE(font.pointSize(), 10);
        QVERIFY(!font.bold() && !font.italic());
        QVERIFY2(QFontDatabase::writingSystems(font.family()).contains(system), qPrintable(font.family()));

        SetLanguageIndex(language);
        QWidget window;
        ApplyLanguageFont(&window);
        QCOMPARE(window.font().family(), font.family());
        QCOMPARE(window.palette().color(QPalette::WindowText), QColor(Qt::black));
    }
};

// QWidget and the font database need a full application object, hence QTEST_MAIN rather than the
// GUI-less form.
QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
