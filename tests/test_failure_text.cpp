// What a failure message says after its fixed first line: the line for each
// kind of result, the causes the link records when nothing was exchanged
// (no port, a refused connection, a busy link, nothing open), and message
// boxes wide enough for their whole caption in every language.

#include "link/device_link.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

using namespace doralix;

namespace {

using Kind = LinkFault::Kind;

// A loopback TCP port nobody listens on.
quint16 ClosedTcpPort()
{
    // Port 0 lets the system pick a free loopback port. The server closes when probe goes out of
    // scope, so nothing listens on the returned port. A 0 result means listening failed, and the
    // caller checks for it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

class TestFailureText : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts in English with empty settings and no open link, so the fault a link
    // recorded earlier cannot leak into the next test.
    void init()
    {
        SetLanguageIndex(kEnglish);
        OpenSettingsStore()->clear();
        Link().CloseLink();
    }
    void cleanup()
    {
        Link().CloseLink();
        // Clears the dialog service, so ShowMessage in the next test does not use one left over
        // from this one.
        SetDialogService(nullptr);
    }

    void detailLines_data()
    {
        // result is a transaction result code and fault a LinkFault::Kind. where is the port or
        // address that the fault line names, item the request text, and line the expected text.
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("line");
        const int none = int(Kind::None);
        // With an item, the line starts with "item: "; with an empty item, the cause stands alone.
        QTest::newRow("no reply") << kNoReply << none << "" << "0001AF14" << "0001AF14: the controller did not reply";
        QTest::newRow("refused A") << kFirstRefusal << none << "" << "0001HA" << "0001HA: the controller refused it (A)";
        // Refusal codes count letters from kFirstRefusal: kFirstRefusal is A, kFirstRefusal + 4 is
        // E, and kLastRefusal is G.
        QTest::newRow("refused E") << kFirstRefusal + 4 << none << "" << "" << "the controller refused it (E)";
        QTest::newRow("refused G") << kLastRefusal << none << "" << "" << "the controller refused it (G)";
        QTest::newRow("checksum") << kChecksumError << none << "" << "0001DB" << "0001DB: the reply had a bad checksum";
        // A good result passed here means the reply arrived but could not be used.
        QTest::newRow("unusable reply") << kGoodReply << none << "" << "0001AF11" << "0001AF11: the reply was not the one expected";
        QTest::newRow("nothing open") << kNothingExchanged << int(Kind::NoLink) << "" << "" << "no connection is open";
        // Nothing exchanged with no recorded cause reads the same as no link.
        QTest::newRow("nothing known") << kNothingExchanged << none << "" << "" << "no connection is open";
        QTest::newRow("busy") << kNothingExchanged << int(Kind::Busy) << "" << "0001AB" << "0001AB: another exchange was still running";
        QTest::newRow("no port selected") << kNothingExchanged << int(Kind::NoPortSelected) << "" << "" << "no COM port is selected";
        QTest::newRow("no port") << kNothingExchanged << int(Kind::PortUnavailable) << "COM3" << "" << "COM3 could not be opened";
        QTest::newRow("refused connection") << kNothingExchanged << int(Kind::ConnectionRefused) << "127.0.0.1:5001" << ""
                                            << "the connection to 127.0.0.1:5001 was refused";
        QTest::newRow("unknown host") << kNothingExchanged << int(Kind::HostNotFound) << "nohost" << ""
                                      << "the host nohost was not found";
        QTest::newRow("connecting failed") << kNothingExchanged << int(Kind::ConnectionFailed) << "127.0.0.9:5001" << ""
                                           << "the connection to 127.0.0.9:5001 could not be made";
        QTest::newRow("connection lost") << kNothingExchanged << int(Kind::ConnectionLost) << "127.0.0.1:5001" << "0001HB0001"
                                         << "0001HB0001: the connection to 127.0.0.1:5001 was lost";
        QTest::newRow("still connecting") << kNothingExchanged << int(Kind::NotConnected) << "127.0.0.1:5001" << ""
                                          << "the connection to 127.0.0.1:5001 is not made yet";
        QTest::newRow("too long") << kNothingExchanged << int(Kind::RequestTooLong) << "" << "" << "the command is too long to send";
    }
    void detailLines()
    {
        QFETCH(int, result);
        QFETCH(int, fault);
        QFETCH(QString, where);
        QFETCH(QString, item);
        QFETCH(QString, line);
        // The where text ends up inside the cause, as in "COM3 could not be opened".
        QCOMPARE(FailureLine(item, result, LinkFault{Kind(fault), where}), line);
    }

    // The same lines in the other languages, with their own punctuation.
    void detailLinesInChinese()
    {
        SetLanguageIndex(kTraditionalChinese);
        // Traditional Chinese uses a full-width colon with no space after the item.
        QCOMPARE(FailureLine(QStringLiteral("0001AF14"), kNoReply, {}), QStringLiteral("0001AF14：控制器沒有回應"));
        QCOMPARE(WithDetail(QStringLiteral("Error!"), ResultReason(kNothingExchanged, {Kind::PortUnavailable, QStringLiteral("COM3")})),
                 QStringLiteral("Error!\n無法開啟 COM3"));
        SetLanguageIndex(kSimplifiedChinese);
        QCOMPARE(ResultReason(kFirstRefusal + 4, {}), QStringLiteral("控制器拒绝执行 (E)"));
        // With an empty detail, WithDetail returns the first line alone, with no trailing newline.
        QCOMPARE(WithDetail(QStringLiteral("OK!"), QString()), QStringLiteral("OK!"));
    }

    // What the link itself records when it exchanges nothing.
    void linkSaysWhyNothingWasExchanged()
    {
        DeviceLink &link = Link();
        // Never opened (or closed after a good open): nothing is open.
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
        // A bound peer gives the UDP link a real port. A good open records no fault.
        QVERIFY(link.OpenUdpLink(QStringLiteral("127.0.0.1"), peer.localPort(), 0));
        QCOMPARE(link.LastFault().kind, Kind::None);
        link.CloseLink();
        // Once the link is closed, Transact exchanges nothing, and the reason reads as no open
        // connection.
        QCOMPARE(link.Transact("0001AB", 6).result, kNothingExchanged);
        QCOMPARE(ResultReason(link.LastResult()), QStringLiteral("no connection is open"));

        // A COM port that does not exist, and none at all.
        QVERIFY(!link.OpenSerialLink(250, QStringLiteral("19200,e,8,1")));
        QCOMPARE(link.Transact("0001AB", 6).result, kNothingExchanged);
        QCOMPARE(FailureLine(QStringLiteral("0001AB"), link.LastResult()), QStringLiteral("0001AB: COM250 could not be opened"));
        QVERIFY(!link.EnsureLinkOpen());
        QCOMPARE(ResultReason(link.LastResult()), QStringLiteral("COM250 could not be opened"));
        // Port 0 means no port is selected, which gives a different cause from a missing port.
        QVERIFY(!link.OpenSerialLink(0, QStringLiteral("19200,e,8,1")));
        QCOMPARE(ResultReason(link.LastResult()), QStringLiteral("no COM port is selected"));

        // A TCP port nobody listens on refuses the connection.
        const quint16 closed = ClosedTcpPort();
        QVERIFY(closed != 0);
        // The TCP open returns true before the connection attempt ends. QTRY_COMPARE waits until
        // the refusal is recorded.
        QVERIFY(link.OpenTcpLink(QStringLiteral("127.0.0.1"), closed));
        QTRY_COMPARE(link.LastFault().kind, Kind::ConnectionRefused);
        QCOMPARE(link.Transact("0001AB", 6).result, kNothingExchanged);
        QCOMPARE(ResultReason(link.LastResult()), QStringLiteral("the connection to 127.0.0.1:%1 was refused").arg(closed));

        // A second exchange while one waits is refused as busy.
        QVERIFY(link.OpenUdpLink(QStringLiteral("127.0.0.1"), peer.localPort(), 0));
        TransactionReply inner;
        // The timer fires while the outer Transact is still waiting for a reply. This shows that
        // Transact keeps processing events, so the inner call arrives while the link is busy.
        QTimer::singleShot(50, this, [&] { inner = link.Transact("0001AS", 6); });
        QCOMPARE(link.Transact("0001AB", 6).result, kNoReply); // the peer never answers
        QCOMPARE(inner.result, kNothingExchanged);
        QCOMPARE(link.LastResult(), kNoReply);
        // The inner call records Busy as the last fault, but the last result stays the outer
        // call's kNoReply. ResultReason on that result gives the no-reply text and not the busy
        // one.
        QCOMPARE(link.LastFault().kind, Kind::Busy);
        QCOMPARE(ResultReason(link.LastResult()), QStringLiteral("the controller did not reply"));
    }

    // A box with a short text ("OK!") is still wide enough for its caption,
    // whatever the language.
    void messageBoxesFitTheirCaption_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(kEnglish);
        QTest::newRow("Traditional Chinese") << int(kTraditionalChinese);
        QTest::newRow("Simplified Chinese") << int(kSimplifiedChinese);
    }
    void messageBoxesFitTheirCaption()
    {
        QFETCH(int, language);
        SetLanguageIndex(language);
        const QString caption = Text(text::kSystemMessage);
        int width = 0;
        int needed = 0;
        // ShowMessage blocks until its box is closed. A 10 ms timer looks for the visible modal
        // box, measures it and closes it with Ok.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            width = box->width();
            needed = CaptionFittingWidth(box->windowTitle(), box->font());
            box->done(QMessageBox::Ok);
        });
        answer.start();
        // If no box is ever seen, any modal widget is closed after 5 s, so the test fails instead
        // of hanging.
        QTimer::singleShot(5000, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        ShowMessage(nullptr, caption, QStringLiteral("OK!"));
        answer.stop();
        // The fitting width must exceed the caption text's own advance, which proves it includes
        // room beyond the text.
        QVERIFY2(needed > QFontMetrics(QApplication::font()).horizontalAdvance(caption), "no room counted for the title bar");
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(TestFailureText)
#include "test_failure_text.moc"
