// The widget-free parameter code: field tables against the record shapes,
// reply decoding, the write records that must keep their width, module and
// port codes, backup file lines and folder names, and the check of the lines
// a restore would send.

#include "link/frame_codec.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/field_layout.h"
#include "parameters/core/module_codes.h"
#include "parameters/core/restore_lines.h"
#include "parameters/core/serial_port_codes.h"
#include "parameters/core/system_items.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace doralix::parameters;

// Registers the optional types so the data tables can carry optional columns.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<QList<int>>)

class ParameterRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void itemsAreTheirRecords();
    void offeredValues_data();
    void offeredValues();
    void itemWrites_data();
    void itemWrites();
    void portReplies_data();
    void portReplies();
    void portWrites_data();
    void portWrites();
    void pushButtons_data();
    void pushButtons();
    void wiegand_data();
    void wiegand();
    void moduleTable_data();
    void moduleTable();
    void keypad();
    void moduleBusIdCommands();
    void folderOfPathText_data();
    void folderOfPathText();
    void backupFileLines();
    void failedSaveKeepsEarlierFile();
    void lineEnds_data();
    void lineEnds();
    void restoreLineCheck_data();
    void restoreLineCheck();
};

void ParameterRecordsTest::itemsAreTheirRecords()
{
    // The layouts' widths are checked with every group's definition.
    for (const SystemItemDef &item : SystemItems()) {
        // Every system item's record has a two-digit number equal to the item's number, which is
        // why item 14 is written as "AF14…".
        QCOMPARE(ShapeOf(item).numberWidth, 2);
        QCOMPARE(ShapeOf(item).firstNumber, item.number);
    }
}

void ParameterRecordsTest::offeredValues_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Values come padded to the record's width: item 11 offers "000" to "255" and item 73 starts
    // at "001", so it offers 250 values, not 251.
    QTest::newRow("01 switch") << 1 << 2 << "0" << "1";
    QTest::newRow("11 same card time") << 11 << 256 << "000" << "255";
    QTest::newRow("12 alarm volume") << 12 << 11 << "000" << "010";
    QTest::newRow("14 PIN lock time") << 14 << 10000 << "0000" << "9999";
    QTest::newRow("15 PIN lock number") << 15 << 9 << "1" << "9";
    QTest::newRow("65 fingerprints") << 65 << 10 << "000" << "009";
    QTest::newRow("73 polling delay") << 73 << 250 << "001" << "250";
    QTest::newRow("76 module plus") << 76 << 2 << "0" << "1";
}

void ParameterRecordsTest::offeredValues()
{
    QFETCH(int, item);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The result is dereferenced without a check, so every item number in the table must exist.
    const QStringList values = OfferedValues(*FindSystemItem(item));
    QCOMPARE(values.size(), count);
    QCOMPARE(values.first(), first);
    QCOMPARE(values.last(), last);
}

void ParameterRecordsTest::itemWrites_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<std::optional<QByteArray>>("command");
    // A command is "AF", the two-digit item number and the value. "30" for a four-digit record is
    // refused rather than padded, and "000" is below item 73's lowest value.
    QTest::newRow("PIN lock time") << 14 << "0030" << std::optional<QByteArray>("AF140030");
    QTest::newRow("switch") << 1 << "1" << std::optional<QByteArray>("AF011");
    QTest::newRow("no selection") << 14 << "" << std::optional<QByteArray>();
    QTest::newRow("too short for the record") << 14 << "30" << std::optional<QByteArray>();
    QTest::newRow("out of range") << 73 << "000" << std::optional<QByteArray>();
    QTest::newRow("no such item") << 13 << "0" << std::optional<QByteArray>();
}

void ParameterRecordsTest::itemWrites()
{
    QFETCH(int, item);
    QFETCH(QString, value);
    QFETCH(std::optional<QByteArray>, command);
    QCOMPARE(ItemWriteCommand(item, value), command);
}

void ParameterRecordsTest::portReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<std::optional<QString>>("setting");
    QTest::addColumn<bool>("offered");
    // The first two reply characters choose the baud rate and the next two the parity. Characters
    // past the fourth are ignored, and fewer than four give no setting.
    QTest::newRow("1002") << QByteArray("1002") << std::optional<QString>("19200,e,8,1") << true;
    QTest::newRow("0801") << QByteArray("0801") << std::optional<QString>("9600,n,8,1") << true;
    QTest::newRow("0100 is not offered") << QByteArray("0100") << std::optional<QString>("600,n,8,1") << false;
    QTest::newRow("1400 longer reply") << QByteArray("140000") << std::optional<QString>("115200,n,8,1") << true;
    // A baud code that is not a number still yields 19200 rather than a refusal.
    QTest::newRow("baud not a number") << QByteArray("XX02") << std::optional<QString>("19200,e,8,1") << true;
    // Unknown codes leave the rate and parity parts empty, giving ",8,1", which is not offered.
    QTest::newRow("unknown codes") << QByteArray("1603") << std::optional<QString>(",8,1") << false;
    QTest::newRow("short reply") << QByteArray("100") << std::optional<QString>() << false;
}

void ParameterRecordsTest::portReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(std::optional<QString>, setting);
    QFETCH(bool, offered);
    QCOMPARE(PortSettingFromReply(reply), setting);
    // Offered is true only when a setting was decoded and appears in OfferedPortSettings.
    QCOMPARE(setting && OfferedPortSettings().contains(*setting), offered);
}

void ParameterRecordsTest::portWrites_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<std::optional<QByteArray>>("record");
    QTest::newRow("115200 none") << "115200,n,8,1" << std::optional<QByteArray>("1400");
    QTest::newRow("19200 even") << "19200,e,8,1" << std::optional<QByteArray>("1002");
    QTest::newRow("odd parity written as 01") << "4800,o,8,1" << std::optional<QByteArray>("0601");
    // A rate without a code is refused instead of being written as some other rate.
    QTest::newRow("rate without code") << "300,n,8,1" << std::optional<QByteArray>();
}

void ParameterRecordsTest::portWrites()
{
    QFETCH(QString, setting);
    QFETCH(std::optional<QByteArray>, record);
    QCOMPARE(PortRecordFromSetting(setting), record);
    // Every offered setting reads back as itself.
    for (const QString &offered : OfferedPortSettings())
        QCOMPARE(PortSettingFromReply(*PortRecordFromSetting(offered)), std::optional<QString>(offered));
}

void ParameterRecordsTest::pushButtons_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<std::optional<QList<int>>>("fields");
    // The twelve characters split as widths 1, 2, 1, 2 four times over: "0", "12", "1", "00", then
    // "0", "03", "0", "04".
    QTest::newRow("012100003004") << QByteArray("012100003004")
                                  << std::optional<QList<int>>({0, 12, 1, 0, 0, 3, 0, 4});
    // Any length other than twelve gives no fields.
    QTest::newRow("15 characters") << QByteArray("012100003004000") << std::optional<QList<int>>();
    QTest::newRow("module 9 and channel 17 not offered")
        << QByteArray("901017001001") << std::optional<QList<int>>({-1, 1, 0, -1, 0, 1, 0, 1});
    QTest::newRow("not numbers read as 0") << QByteArray("XX1001001001")
                                           << std::optional<QList<int>>({0, 0, 0, 1, 0, 1, 0, 1});
}

void ParameterRecordsTest::pushButtons()
{
    QFETCH(QByteArray, reply);
    QFETCH(std::optional<QList<int>>, fields);
    QCOMPARE(DecodeFields(kPushButtonLayout, reply), fields);
    // Only rows without -1 or non-digits re-encode to their reply; "XX" decodes to 0 and would
    // re-encode as digits.
    const bool wellFormed = fields && !fields->contains(kNoValue) && !reply.contains('X');
    if (wellFormed)
        QCOMPARE(EncodeFields(kPushButtonLayout, *fields), std::optional<QByteArray>(reply));
    // A box without selection is never written as -1 or -01.
    QCOMPARE(EncodeFields(kPushButtonLayout, {0, 1, -1, 1, 0, 1, 0, 1}), std::optional<QByteArray>());
    QCOMPARE(EncodeFields(kPushButtonLayout, {0, 1, 0, -1, 0, 1, 0, 1}), std::optional<QByteArray>());
}

void ParameterRecordsTest::wiegand_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<std::optional<QList<int>>>("ids");
    QTest::newRow("1200") << QByteArray("1200") << std::optional<QList<int>>({1, 2, 0, 0});
    QTest::newRow("12X0") << QByteArray("12X0") << std::optional<QList<int>>({1, 2, 0, 0});
    QTest::newRow("XX34 factory ids") << QByteArray("XX34") << std::optional<QList<int>>({1, 2, 3, 4});
    // Each of the four IDs is one digit; 9 is out of range and gives -1, while a reply shorter
    // than four characters gives nothing.
    QTest::newRow("digit above 8") << QByteArray("1290") << std::optional<QList<int>>({1, 2, -1, 0});
    QTest::newRow("short") << QByteArray("120") << std::optional<QList<int>>();
}

void ParameterRecordsTest::wiegand()
{
    QFETCH(QByteArray, reply);
    QFETCH(std::optional<QList<int>>, ids);
    QCOMPARE(WiegandIdsFromReply(reply), ids);
    // WiegandRecord writes digits in order, accepts 0 and 8, and refuses a list holding -1.
    QCOMPARE(WiegandRecord({8, 0, 3, 1}), std::optional<QByteArray>("8031"));
    QCOMPARE(WiegandRecord({1, 2, -1, 0}), std::optional<QByteArray>());
}

void ParameterRecordsTest::moduleTable_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("lines");
    // Entries are three characters: a type letter, a digit that picks the model name, and the ID
    // digit.
    QTest::newRow("A11B21E31") << QByteArray("A11B21E31")
                               << QStringList{"QXRDS1 ID:1", "QMDIDO-1S ID:2", "QMPRINT ID:3"};
    QTest::newRow("variants") << QByteArray("A22A33A44B12B29H51I61J71")
                              << QStringList{"QXRDL5 ID:2", "QXRDS5 ID:3", "QXRDS/L ID:4", "QMDIDO-16 ID:1",
                                             "QMDIDO ID:2", "QXRDK ID:5", "QXRDF ID:6", "QXRDT ID:7"};
    // A reply of two characters alone gives no lines, but the next row shows a two-character last
    // entry after full ones still gives a line, with its second character as the ID.
    QTest::newRow("two characters") << QByteArray("A1") << QStringList{};
    QTest::newRow("short last entry") << QByteArray("A11H3") << QStringList{"QXRDS1 ID:1", "QXRDK ID:3"};
    // An unknown type letter is still listed, under a generic "Type" name.
    QTest::newRow("unknown type") << QByteArray("Z51") << QStringList{"Type Z ID:5"};
}

void ParameterRecordsTest::moduleTable()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, lines);
    QCOMPARE(ModuleTableLines(reply), lines);
}

void ParameterRecordsTest::keypad()
{
    const QList<bool> readers18{true, false, false, false, false, false, false, true};
    // The two hex digits form a byte whose bit i sets reader i: 0x81 turns on readers 0 and 7, and
    // 0x83 readers 0, 1 and 7. Output is upper-case hex, and a non-hex digit or a third character
    // is refused.
    QCOMPARE(KeypadReadersFromReply("81"), std::optional<QList<bool>>(readers18));
    QCOMPARE(KeypadReadersFromReply("00"), std::optional<QList<bool>>(QList<bool>(8, false)));
    QCOMPARE(KeypadReadersFromReply("G1"), std::optional<QList<bool>>());
    QCOMPARE(KeypadReadersFromReply("081"), std::optional<QList<bool>>());
    QCOMPARE(KeypadRecord({true, true, false, false, false, false, false, true}), QByteArray("83"));
    QCOMPARE(KeypadRecord(QList<bool>(8, true)), QByteArray("FF"));
    QCOMPARE(KeypadRecord(QList<bool>(8, false)), QByteArray("00"));
}

void ParameterRecordsTest::moduleBusIdCommands()
{
    // The eight-digit serial is copied whole, with the bus ID digit appended last.
    QCOMPARE(ModuleBusIdWrite(0, "10230001", 2), std::optional<QByteArray>("DDA0C102300012"));
    QCOMPARE(ModuleBusIdWrite(5, "10230001", 1), std::optional<QByteArray>("DDE0C102300011"));
    QCOMPARE(ModuleBusIdRead(2, "10230001"), std::optional<QByteArray>("DDH0D10230001"));
    // A serial number of another length would shift the bus ID.
    QCOMPARE(ModuleBusIdWrite(0, "1023001", 2), std::optional<QByteArray>());
    // A bus ID of 12 needs two digits and is refused.
    QCOMPARE(ModuleBusIdWrite(0, "10230001", 12), std::optional<QByteArray>());
    QCOMPARE(BusIdFromReply("A21"), std::optional<QChar>());
    // A four-character reply yields its second character; three characters give nothing.
    QCOMPARE(BusIdFromReply("A311"), std::optional<QChar>(QLatin1Char('3')));
}

void ParameterRecordsTest::folderOfPathText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    // Everything up to and including the last slash or backslash is kept, so text ending in a
    // separator is itself the folder, and text with no separator gives an empty folder.
    QTest::newRow("backslash folder") << "C:\\backup\\site\\" << "C:\\backup\\site\\";
    QTest::newRow("no trailing backslash") << "C:\\backup\\site" << "C:\\backup\\";
    QTest::newRow("slash folder") << "/tmp/backup/" << "/tmp/backup/";
    QTest::newRow("no separator") << "backup" << "";
}

void ParameterRecordsTest::folderOfPathText()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QCOMPARE(FolderOfPathText(text), folder);
}

void ParameterRecordsTest::backupFileLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("01.txt");
    // The blank line and the spaces around "AF011" must survive both the save and the load
    // unchanged.
    const QList<QByteArray> lines{"AC0001", "", "  AF011 ", "JG001001001001"};
    QVERIFY(SaveLines(path, lines));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every line, including the last, ends in CR LF.
    QCOMPARE(file.readAll(), QByteArray("AC0001\r\n\r\n  AF011 \r\nJG001001001001\r\n"));
    // ok starts false, so the check after loading shows LoadLines set it.
    bool ok = false;
    QCOMPARE(LoadLines(path, &ok), lines);
    QVERIFY(ok);
    QVERIFY(SaveLines(path, {}));
    // An empty list writes a zero-byte file, not a lone line end.
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(LoadLines(path, &ok), QList<QByteArray>());
    // A missing file has no lines and is no error; lines ending in LF only load too.
    QCOMPARE(LoadLines(dir.filePath("02.txt"), &ok), QList<QByteArray>());
    QVERIFY(ok);
    QFile lf(dir.filePath("03.txt"));
    QVERIFY(lf.open(QIODevice::WriteOnly));
    lf.write("FA0108001700\nFA0200000000");
    lf.close();
    // The last line here has no line end and still loads.
    QCOMPARE(LoadLines(lf.fileName(), &ok), (QList<QByteArray>{"FA0108001700", "FA0200000000"}));
}

void ParameterRecordsTest::failedSaveKeepsEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("01.txt");
    QVERIFY(SaveLines(path, {"AC0001"}));
    // A folder in place of the file: the write fails and says why.
    QString error;
    // Saving to a folder path fails and must fill in error.
    QVERIFY(!SaveLines(dir.path(), {"AC0002"}, &error));
    QVERIFY(!error.isEmpty());
    // The earlier file still holds its line.
    QCOMPARE(LoadLines(path), QList<QByteArray>{"AC0001"});
    // ok starts true, so a false value afterwards shows LoadLines cleared it on the folder.
    bool ok = true;
    LoadLines(dir.path(), &ok, &error);
    QVERIFY(!ok);
}

void ParameterRecordsTest::lineEnds_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("lines");
    const QList<QByteArray> two{"AC0001", "AF011"};
    QTest::newRow("CR LF") << QByteArray("AC0001\r\nAF011\r\n") << two;
    QTest::newRow("LF") << QByteArray("AC0001\nAF011\n") << two;
    // A file whose lines end in CR alone must not become one line holding CR.
    QTest::newRow("CR") << QByteArray("AC0001\rAF011\r") << two;
    // CR, LF and CR LF each end a line, and a final line with no end is still kept.
    QTest::newRow("mixed, no end after the last") << QByteArray("AC0001\rAF011\nJG\r\nDC") << QList<QByteArray>{"AC0001", "AF011", "JG", "DC"};
    // "\r\r\n\n" ends AC0001 at the first CR, then an empty line at CR LF and another at LF,
    // giving two blank lines.
    QTest::newRow("blank lines kept in place") << QByteArray("AC0001\r\r\n\nAF011") << QList<QByteArray>{"AC0001", "", "", "AF011"};
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBF" "AC0001\r\nAF011") << two;
    // Only a byte order mark at the very start is dropped; later it is ordinary line text.
    QTest::newRow("byte order mark inside a line kept") << QByteArray("AC0001\r\n\xEF\xBB\xBF" "AF011") << QList<QByteArray>{"AC0001", "\xEF\xBB\xBF" "AF011"};
    QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("byte order mark only") << QByteArray("\xEF\xBB\xBF") << QList<QByteArray>{};
}

void ParameterRecordsTest::lineEnds()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(SplitLines(content), lines);
    QTemporaryDir dir;
    QFile file(dir.filePath("01.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Loading from disk must split exactly as SplitLines does on the same bytes.
    QCOMPARE(LoadLines(file.fileName()), lines);
}

void ParameterRecordsTest::restoreLineCheck_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("commands");
    QTest::addColumn<QStringList>("badLines"); // "line: start of the reason"

    const QByteArray longest(MaxRestoreCommandLength(), 'A');
    // Lines are trimmed, including tabs, and blank or whitespace-only lines are skipped without a
    // bad-line entry.
    QTest::newRow("good lines trimmed, blank ones skipped")
        << QByteArray("\xEF\xBB\xBF  AC0001 \r\n\r\n\t\r\nAF011\rJG012100003004\n")
        << QList<QByteArray>{"AC0001", "AF011", "JG012100003004"} << QStringList{};
    // A bad line is reported with its one-based line number and the byte and one-based column of
    // its first offending byte, and it is left out. The other lines still go through.
    QTest::newRow("frame bytes inside a line")
        << QByteArray("AF01\x03" "1\r\nAF02\x04\r\nAF11\x01" "000\r\nAF12000")
        << QList<QByteArray>{"AF12000"}
        << QStringList{"1: byte 0x03 at column 5", "2: byte 0x04 at column 5", "3: byte 0x01 at column 5"};
    // Only the first bad byte of a line is named: for "DJ1é", that is 0xC3 at column 4.
    QTest::newRow("non-ASCII and inner tab")
        << QByteArray("DJ1\xC3\xA9t\xC3\xA9\r\nAF01\t1\r\nAF\x7F\r\nAF011")
        << QList<QByteArray>{"AF011"}
        << QStringList{"1: byte 0xC3 at column 4", "2: byte 0x09 at column 5", "3: byte 0x7F at column 3"};
    // The explicit length keeps the bytes after the first NUL, which a plain char pointer would
    // cut off.
    QTest::newRow("NUL") << QByteArray("AF01\0" "1", 7) << QList<QByteArray>{} << QStringList{"1: byte 0x00 at column 5"};
    // A line of exactly MaxRestoreCommandLength() characters passes; one more is refused and its
    // length is given in the reason.
    QTest::newRow("longest line fits, one more does not")
        << longest + "\r\n" + longest + "B" << QList<QByteArray>{longest}
        << QStringList{QStringLiteral("2: %1 characters, longer than a request can carry").arg(longest.size() + 1)};
    QTest::newRow("a byte order mark after the start is no mark")
        << QByteArray("AC0001\r\n\xEF\xBB\xBF" "AF011") << QList<QByteArray>{"AC0001"}
        << QStringList{"2: byte 0xEF at column 1"};
}

void ParameterRecordsTest::restoreLineCheck()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, commands);
    QFETCH(QStringList, badLines);
    const CheckedRestoreLines checked = CheckRestoreLines(content);
    QCOMPARE(checked.commands, commands);
    // Each reason is matched only by its start, since the text after it is free to change.
    QCOMPARE(checked.badLines.size(), badLines.size());
    for (qsizetype i = 0; i < badLines.size(); ++i) {
        const QString seen = QStringLiteral("%1: %2").arg(checked.badLines[i].lineNumber).arg(checked.badLines[i].reason);
        QVERIFY2(seen.startsWith(badLines[i]), qPrintable(seen));
    }
    // Every line let through makes a request frame behind a four-digit
    // address; the first length refused is the first one the frame refuses.
    for (const QByteArray &command : checked.commands)
        QVERIFY(!doralix::EncodeRequest("0001" + command).isEmpty());
    // One character over the limit must make the frame encoder refuse, so the limit is exactly
    // what a frame can carry.
    QVERIFY(doralix::EncodeRequest("0001" + QByteArray(MaxRestoreCommandLength() + 1, 'A')).isEmpty());
}

// Runs the tests without a GUI; the moc include supplies the Q_OBJECT code for the class defined
// here.
QTEST_GUILESS_MAIN(ParameterRecordsTest)
#include "test_parameter_records.moc"
