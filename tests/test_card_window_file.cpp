// The card window's card file: lines read into the grid by the splitting
// rule, the grid written back (show texts that would split quoted), a save
// that fails leaving the old file, and a card file sent straight to the
// controller.

#include "test_card_window_fixture.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>

using namespace doralix;
using namespace doralix::cards;

class TestCardWindowFile : public QObject
{
    Q_OBJECT
    CardWindowFixture f;

private slots:
    void initTestCase() { QVERIFY(f.Start()); }
    void cleanupTestCase() { f.Stop(); }
    void init() { f.Reset(); }

    void readLines_data();
    void readLines();
    void roundTripFromController();
    void quotedShowTextSurvivesSaveAndReload();
    void saveWithEmptyGridDoesNothing();
    void failedSaveKeepsTheOldFile();
    void missingFileLeavesTheGrid();
    void fileDialogsStartAtTheRememberedFile();
    void writeCardFileToDevice();
    void writeCardFileToDeviceChecksEveryLine_data();
    void writeCardFileToDeviceChecksEveryLine();
    void longCardIdIsKeptWhole();
};

// Columns: the file's bytes, the seven grid cells expected per row, and the card numbers the
// presence map must mark.
void TestCardWindowFile::readLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("marked");

    // The ID is padded to 16 hex digits with leading zeros. Missing fields take AppNo 01, Type 1,
    // an empty PIN, APB 0 and no show text, and the number stays as written.
    QTest::newRow("number and ID only")
        << QByteArray("12,ABCD\r\n") << QList<QStringList>{{"12", "000000000000ABCD", "01", "1", "", "0", ""}} << QList<int>{12};
    QTest::newRow("7 stays 7")
        << QByteArray("7,1,02,0,1234,1,\r\n") << QList<QStringList>{{"7", "0000000000000001", "02", "0", "1234", "1", ""}}
        << QList<int>{7};
    QTest::newRow("quoted show text with commas")
        << QByteArray("5,ABCD,02,0,1234,1,\"a, b\"\r\n")
        << QList<QStringList>{{"5", "000000000000ABCD", "02", "0", "1234", "1", "a, b"}} << QList<int>{5};
    // A quote left open takes the rest of the line, commas included.
    QTest::newRow("unclosed quote runs to the end")
        << QByteArray("5,ABCD,02,0,1234,1,\"x,y\r\n")
        << QList<QStringList>{{"5", "000000000000ABCD", "02", "0", "1234", "1", "x,y"}} << QList<int>{5};
    QTest::newRow("blank splits an unquoted field")
        << QByteArray("5,ABCD,02,0,1234,1,Hello World\n")
        << QList<QStringList>{{"5", "000000000000ABCD", "02", "0", "1234", "1", "Hello"}} << QList<int>{5};
    // A one-field line still makes a row, with all seven cells empty. A last line without a line
    // end is read too.
    QTest::newRow("short line gives an empty row")
        << QByteArray("JUNK\r\n8,FF") << QList<QStringList>{QStringList(7, QString()), {"8", "00000000000000FF", "01", "1", "", "0", ""}}
        << QList<int>{8};
    // The row keeps "x" as its number, but the presence map marks card 1.
    QTest::newRow("number that is not one marks card 1")
        << QByteArray("x,FF\r\n") << QList<QStringList>{{"x", "00000000000000FF", "01", "1", "", "0", ""}} << QList<int>{1};
}

void TestCardWindowFile::readLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, marked);
    f.LoadGrid(content);
    QCOMPARE(f.window->Grid().Flag(), 1);
    QCOMPARE(f.window->Grid().CardCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(f.GridRow(r), rows[r]);
    for (int n : marked)
        QVERIFY(f.window->PresenceMap().IsMarked(n));
    // Note the leading blank in the status text.
    QCOMPARE(f.window->StatusText(1), QStringLiteral(" Record Count : %1").arg(rows.size()));
    // LoadGrid reads the file the dialog answers with, in.txt, so that path is remembered for
    // reading.
    QCOMPARE(ReadSetting(setting::kCardReadFileName), f.Path("in.txt"));
}

void TestCardWindowFile::roundTripFromController()
{
    // Card 12 with AppNo 07 and PIN 12XX, fetched by a backup of the range 11..13.
    f.StoreCard(12, "00000000DEADBEEF", "07", "12XX");
    f.window->edtStartCardNo->setText("11");
    f.window->edtEndCardNo->setText("13");
    f.window->btnBackup->click();
    const QStringList row = f.GridRow(0);

    f.dialogs.pathAnswers << f.Path("saved"); // no "txt" in the name: ".txt" is added
    f.window->btnSaveFile->click();
    QVERIFY(f.window->SaveFileSucceeded());
    // A number taken from the controller is saved as four digits (0012). Type and APB are 0, and
    // the empty show text still ends the line with a comma before CRLF.
    QCOMPARE(f.ReadFile("saved.txt"), QByteArray("0012,00000000DEADBEEF,07,0,12XX,0,\r\n"));
    QCOMPARE(f.MessageTexts(), QStringList{"OK!"});
    QCOMPARE(ReadSetting(setting::kCardSaveFileName), f.Path("saved.txt"));
    QCOMPARE(f.dialogs.fileRequests.last().kind, FileRequest::Kind::SaveFile);

    f.window->btnClear->click();
    f.dialogs.pathAnswers << f.Path("saved.txt");
    f.window->btnReadFile->click();
    QCOMPARE(f.window->Grid().CardCount(), 1);
    QCOMPARE(f.GridRow(0), row);
    QVERIFY(f.window->PresenceMap().IsMarked(12));
}

void TestCardWindowFile::quotedShowTextSurvivesSaveAndReload()
{
    // Inside quotes a doubled quote stands for one quote. Saving quotes the text again and doubles
    // its quotes, while "plain" is written unquoted.
    const QByteArray line = "5,000000000000ABCD,02,0,1234,1,\"Hello, \"\"World\"\" 1\"\r\n";
    f.LoadGrid("5,ABCD,02,0,1234,1,\"Hello, \"\"World\"\" 1\"\r\n6,BBBB,01,0,XXXX,0,plain\r\n");
    QCOMPARE(f.GridRow(0)[6], QStringLiteral("Hello, \"World\" 1"));
    f.dialogs.pathAnswers << f.Path("quoted.txt");
    f.window->btnSaveFile->click();
    QCOMPARE(f.ReadFile("quoted.txt"), line + "6,000000000000BBBB,01,0,XXXX,0,plain\r\n");

    f.dialogs.pathAnswers << f.Path("quoted.txt");
    f.window->btnReadFile->click();
    QCOMPARE(f.GridRow(0)[6], QStringLiteral("Hello, \"World\" 1"));
    QCOMPARE(f.GridRow(1)[6], QStringLiteral("plain"));
}

// With an empty grid no file dialog is asked, the queued path stays unused and the old content
// remains.
void TestCardWindowFile::saveWithEmptyGridDoesNothing()
{
    f.WriteFile("keep.txt", "old content\r\n");
    f.dialogs.pathAnswers << f.Path("keep.txt");
    f.window->btnSaveFile->click();
    QVERIFY(f.dialogs.fileRequests.isEmpty());
    QCOMPARE(f.ReadFile("keep.txt"), QByteArray("old content\r\n"));
}

void TestCardWindowFile::failedSaveKeepsTheOldFile()
{
    // The save goes through a temporary file; "Error!\n" is 7 characters, so a length above 7
    // proves a reason follows.
    f.LoadGrid("1,AAAA\r\n");
    // The target is a folder: the new file cannot take its place.
    QVERIFY(QDir(f.dir.path()).mkpath("busy.txt/inside"));
    f.dialogs.pathAnswers << f.Path("busy.txt");
    f.window->btnSaveFile->click();
    QVERIFY(!f.window->SaveFileSucceeded());
    // "Error!", then the file system's reason, as a warning.
    QCOMPARE(f.MessageTexts().size(), 1);
    QVERIFY2(f.MessageTexts().first().startsWith(QStringLiteral("Error!\n")) && f.MessageTexts().first().size() > 7,
             qPrintable(f.MessageTexts().first()));
    QCOMPARE(f.dialogs.messages.first().icon, QMessageBox::Warning);
    QVERIFY(QDir(f.Path("busy.txt/inside")).exists());

    // A longer old file is replaced as a whole.
    f.WriteFile("long.txt", QByteArray(500, 'x'));
    f.dialogs.pathAnswers << f.Path("long.txt");
    f.window->btnSaveFile->click();
    QVERIFY(f.window->SaveFileSucceeded());
    QCOMPARE(f.ReadFile("long.txt"), QByteArray("1,000000000000AAAA,01,1,,0,\r\n"));
}

void TestCardWindowFile::missingFileLeavesTheGrid()
{
    // A file that cannot be read changes neither the grid nor the record count.
    f.LoadGrid("1,AAAA\r\n2,BBBB\r\n");
    f.dialogs.pathAnswers << f.Path("missing.txt");
    f.window->btnReadFile->click();
    QCOMPARE(f.window->Grid().CardCount(), 2);
    QCOMPARE(f.window->StatusText(1), QStringLiteral(" Record Count : 2"));
}

void TestCardWindowFile::fileDialogsStartAtTheRememberedFile()
{
    // Nothing remembered: card.txt in the user's documents folder for Doralix.
    WriteSetting(setting::kCardReadFileName, QString());
    f.window->btnReadFile->click(); // the dialog is cancelled
    QCOMPARE(f.dialogs.fileRequests.last().kind, FileRequest::Kind::OpenFile);
    QCOMPARE(QDir::fromNativeSeparators(f.dialogs.fileRequests.last().startPath),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Doralix/card.txt");
    QCOMPARE(f.dialogs.fileRequests.last().filter, QStringLiteral("txt files(*.txt)"));

    // Each dialog starts at the file its operation last used.
    WriteSetting(setting::kCardReadFileName, f.Path("earlier/in.txt"));
    WriteSetting(setting::kCardSaveFileName, f.Path("earlier/out.txt"));
    f.LoadGrid("1,AAAA\r\n");
    QCOMPARE(f.dialogs.fileRequests.last().startPath, f.Path("earlier/in.txt"));
    // A cancelled save writes nothing, shows no box and keeps the remembered path.
    f.window->btnSaveFile->click(); // cancelled: nothing written, nothing remembered
    QCOMPARE(f.dialogs.fileRequests.last().kind, FileRequest::Kind::SaveFile);
    QCOMPARE(f.dialogs.fileRequests.last().startPath, f.Path("earlier/out.txt"));
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(ReadSetting(setting::kCardSaveFileName), f.Path("earlier/out.txt"));
    QCOMPARE(f.window->Grid().CardCount(), 1);
}

void TestCardWindowFile::writeCardFileToDevice()
{
    f.LoadGrid("1,AAAA\r\n");
    // A five-digit number is sent unpadded while 13 becomes 0013. PIN "12" is filled to "12XX"
    // with X. The card loaded before is cleared from the grid.
    f.WriteFile("restore.txt", "12345,ABCD,01,0,1234,0,text\r\n"
                               "12,ABCD\r\n"
                               "13,BBBB,02,1,12,1\r\n");
    f.window->SilentMode = true;
    f.window->CardFileName = f.Path("restore.txt");
    f.window->WriteCardFileToDevice();

    QCOMPARE(f.Requests("HA"), (QList<QByteArray>{
                                   QByteArray("0001HA12345") + "000000000000ABCD" + "01" + "0" + "1234" + "0",
                                   QByteArray("0001HA0013") + "000000000000BBBB" + "02" + "1" + "12XX" + "1",
                               }));
    QCOMPARE(f.window->Grid().CardCount(), 0);
    QVERIFY(f.window->CardFileName.isEmpty());
    QCOMPARE(ReadSetting(setting::kCardReadFileName), f.Path("restore.txt"));
    // Line 2 has too few fields to be sent: skipped and counted.
    QCOMPARE(f.window->StatusText(1), QStringLiteral(" Record Count : 0   Bad lines skipped: 1"));
    QCOMPARE(f.window->LastFileSendOutcome().badLines,
             (QList<BadCard>{{2, "12", {"2 fields, 6 needed (card number, card ID, AppNo, Type, PIN, APB)"}}}));
    QVERIFY(f.dialogs.messages.isEmpty());
    // In silent mode neither a box nor a file dialog is shown; the one file request came from
    // LoadGrid.
    QVERIFY(f.dialogs.fileRequests.size() == 1); // only the LoadGrid above asked
}

void TestCardWindowFile::writeCardFileToDeviceChecksEveryLine_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QList<int>>("written"); // card numbers the controller holds afterwards
    QTest::addColumn<QString>("status");
    // All restore: bad lines skipped and counted, no box.
    QTest::newRow("silent") << true << QMessageBox::NoButton << QList<int>{1, 3, 8} << " Record Count : 0   Bad lines skipped: 5";
    QTest::newRow("asked, skip") << false << QMessageBox::Yes << QList<int>{1, 3, 8} << " Record Count : 0   Bad lines skipped: 5";
    QTest::newRow("asked, stop") << false << QMessageBox::No << QList<int>{} << " Record Count : 0";
}

void TestCardWindowFile::writeCardFileToDeviceChecksEveryLine()
{
    QFETCH(bool, silent);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QList<int>, written);
    QFETCH(QString, status);
    // A bad line never ends the write and never costs a good line.
    f.WriteFile("restore.txt", "1,AAAA,01,0,XXXX,0,\r\n"
                               "2,BBBB,123,0,XXXX,0,\r\n"
                               "3,CCCC,02,1,12,1,\r\n"
                               "0,DDDD,01,0,XXXX,0,\r\n"
                               "5,00000000DEADBEEG,01,0,XXXX,0,\r\n"
                               "\r\n"
                               "7,EEEE,01,0,12345,0,\r\n"
                               "8,FFFF,01,0,XXXX,0,\r\n");
    // Only the non-silent rows are asked, so only they queue an answer.
    if (answer != QMessageBox::NoButton)
        f.dialogs.buttonAnswers << answer;
    f.window->SilentMode = silent;
    f.window->CardFileName = f.Path("restore.txt");
    f.window->WriteCardFileToDevice();

    QList<int> numbers;
    for (int n = 1; n <= 8; ++n)
        if (f.controller->Cards()->Get(n))
            numbers << n;
    QCOMPARE(numbers, written);
    // One HA per written card: no bad line was sent.
    QCOMPARE(f.Requests("HA").size(), written.size()); // nothing bad was sent
    QCOMPARE(f.window->StatusText(1), status);
    if (silent) {
        QVERIFY(f.dialogs.messages.isEmpty());
    } else {
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages.first().text,
                 Text(text::kCardsCannotBeSent) + "\n\n"
                     + "line 2: AppNo \"123\" is not in 0..99\n"
                       "line 4: card number \"0\" is not in 1..100000\n"
                       "line 5: card ID \"00000000DEADBEEG\" is not hexadecimal\n"
                       "line 6: 0 fields, 6 needed (card number, card ID, AppNo, Type, PIN, APB)\n"
                       "line 7: PIN \"12345\" is longer than 4 characters"
                     + "\n\n" + Text(text::kSkipThemAndSendTheOthers));
    }
    // CardFileName is cleared whatever the outcome.
    QVERIFY(f.window->CardFileName.isEmpty());
}

void TestCardWindowFile::longCardIdIsKeptWhole()
{
    // Read from file: a 20-digit ID is shown whole, not cut to its last 16,
    // and "Write to device" refuses it instead of writing another card.
    f.LoadGrid("1,123456789ABCDEF01234,01,0,XXXX,0,\r\n2,ABCD,01,0,XXXX,0,\r\n");
    QCOMPARE(f.GridRow(0)[1], QStringLiteral("123456789ABCDEF01234"));
    // Yes skips the bad row 1, so only card 2 is sent. The box names row 1 and its 20 digits.
    f.dialogs.buttonAnswers << QMessageBox::Yes;
    f.window->btnRestore->click();
    QCOMPARE(f.Requests("HA"), QList<QByteArray>{"0001HA0002000000000000ABCD010XXXX0"});
    QVERIFY(f.MessageTexts().first().contains("row 1: card ID \"123456789ABCDEF01234\" has 20 digits, at most 16"));
    // Saved back as it was read.
    f.dialogs.pathAnswers << f.Path("back.txt");
    f.window->btnSaveFile->click();
    // Saving writes row 1's ID unchanged and row 2 padded to 16 digits.
    QCOMPARE(f.ReadFile("back.txt"), QByteArray("1,123456789ABCDEF01234,01,0,XXXX,0,\r\n2,000000000000ABCD,01,0,XXXX,0,\r\n"));
}

QTEST_MAIN(TestCardWindowFile)
#include "test_card_window_file.moc"
