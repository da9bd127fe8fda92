/*
 * Implements the delete, id-bits and enrol sub-commands of "cards". Each sub-command has its own
 * parser that turns the words after the sub-command into plain values. RunEnrolmentSubCommand
 * parses them again from ctx.args and returns kExitUsage when parsing fails.
 * CheckEnrolmentArguments runs the same parsers into values it throws away, so a check and a run
 * accept exactly the same arguments. Delete and id-bits are single exchanges whose replies go
 * through Report. Enrol runs a local Qt event loop driven by a poll timer, an optional time limit
 * and the stop signals, and always sends the stop command afterwards.
 */
#include "cli/verbs/cards_enrolment.h"

#include "cli/printable_text.h"

#include "cards/core/card_enrolment.h"
#include "cards/core/enrolment_poller.h"
#include "cards/records/card_wire.h"
#include "link/protocol_waits.h"
#include "platform/stop_signals.h"

#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace doralix::cli {

const char kEnrolmentSynopsis[] = "cards delete N\n"
                                  "cards id-bits [24|32]\n"
                                  "cards enrol (--start N | --auto) [--count K] [--seconds S]";
const char kEnrolmentDescription[] =
    "delete card N (1..9999)\n"
    "set the card-ID length to 24 or 32 bits, or without a value read it and print 24 or 32\n"
    "run the controller's enrolment from card N (--auto: from a number the controller chooses), printing each "
    "card it learns as NNNN,CARDID until K cards arrived or S seconds passed (60 s when neither is given; --count "
    "alone waits for the K cards) or Ctrl+C; the stop command is always sent at the end. enrol exits 0 only when "
    "the start, every poll and the stop were answered and, with --count, K cards arrived; 1 otherwise";

namespace {

using namespace doralix::cards;

// Used only when neither --count nor --seconds was given; ParseEnrol fills it in after the loop.
constexpr int kDefaultEnrolSeconds = 60;

// After a successful ParseEnrol, startCardNo is set and at least one of count and seconds holds a
// value.
struct EnrolOptions
{
    QString startCardNo;         // four digits; "0000" with --auto
    std::optional<int> count;    // cards to wait for
    std::optional<int> seconds;  // time limit
};

// `text` as a number in first..last, or nothing.
std::optional<int> NumberIn(const QString &text, int first, int last)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // A failed toInt (empty, not a number, too large) and a value outside the bounds both give
    // nothing; both bounds are inclusive, so with 1..9999 "0" gives nothing and "9999" gives 9999.
    return ok && value >= first && value <= last ? std::optional<int>(value) : std::nullopt;
}

bool ParseDelete(const QStringList &args, QString &cardNo, QTextStream &err)
{
    // Any number of arguments other than one gives nothing, so "cards delete" and "cards delete 5
    // 6" both reach the same message.
    const auto number = args.size() == 1 ? NumberIn(args[0], kFirstCardNo, kLastEnrolmentCardNo) : std::nullopt;
    if (!number) {
        err << "cards delete: one card number 1.." << kLastEnrolmentCardNo << " expected\n";
        return false;
    }
    cardNo = CardNumberDisplay(*number);
    return true;
}

// The list index to set, or nothing to read it.
bool ParseIdBits(const QStringList &args, std::optional<CardIdBits> &bits, QTextStream &err)
{
    // No arguments is valid and leaves bits empty, which IdBits takes as a request to read the
    // length.
    if (args.isEmpty())
        return true;
    // Only the exact texts "24" and "32" match; "024" or "24 " are rejected.
    if (args.size() == 1 && (args[0] == u"24" || args[0] == u"32")) {
        bits = args[0] == u"24" ? CardIdBits::Bits24 : CardIdBits::Bits32;
        return true;
    }
    err << "cards id-bits: 24 or 32 expected (nothing: read the length)\n";
    return false;
}

bool ParseEnrol(const QStringList &args, EnrolOptions &o, QTextStream &err)
{
    // Each option is taken once. A repeated --start, --auto, --count or --seconds fails the guard
    // on its own branch and ends as an unexpected argument. --start and --auto also exclude each
    // other, because both need startCardNo still empty.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto number = [&](int first, int last) {
            // The lambda takes the option's value by advancing the loop's own i, so the loop skips
            // the value. When the option is the last argument, nothing is consumed and the error
            // names the option.
            const auto value = i + 1 < args.size() ? NumberIn(args[++i], first, last) : std::nullopt;
            if (!value)
                err << "cards enrol: " << a << " needs a number " << first << ".." << last << "\n";
            return value;
        };
        if (a == u"--start" && o.startCardNo.isEmpty()) {
            const auto cardNo = number(kFirstCardNo, kLastEnrolmentCardNo);
            if (!cardNo)
                return false;
            o.startCardNo = CardNumberDisplay(*cardNo);
        } else if (a == u"--auto" && o.startCardNo.isEmpty()) {
            o.startCardNo = QString::fromLatin1(kControllerChoosesCardNo);
        } else if (a == u"--count" && !o.count) {
            // The assignment both stores the parsed optional and tests it.
            if (!(o.count = number(1, kLastEnrolmentCardNo)))
                return false;
        } else if (a == u"--seconds" && !o.seconds) {
            // The time limit may run from one second to one day.
            if (!(o.seconds = number(1, 24 * 3600)))
                return false;
        } else {
            err << "cards enrol: unexpected argument \"" << a << "\"\n";
            return false;
        }
    }
    if (o.startCardNo.isEmpty()) {
        err << "cards enrol: --start N or --auto is required (one of them)\n";
        return false;
    }
    // --count alone leaves seconds empty, so Enrol then has no time limit and waits for the K
    // cards or a stop signal.
    if (!o.count && !o.seconds)
        o.seconds = kDefaultEnrolSeconds;
    return true;
}

// Prints both the result's description and its raw code, and returns whether the reply was good,
// so callers turn it into an exit code in one expression.
bool Report(const char *what, const TransactionReply &reply, QTextStream &err)
{
    if (!reply.Good())
        err << "cards " << what << " failed: " << DescribeResult(reply.result) << " (result " << reply.result << ")\n";
    return reply.Good();
}

int DeleteCard(const QString &cardNo, Context &ctx)
{
    return Report("delete", DeleteOneCard(cardNo), ctx.err) ? kExitOk : kExitFailed;
}

int IdBits(const std::optional<CardIdBits> &bits, Context &ctx)
{
    if (bits)
        return Report("id-bits", SetCardIdBits(*bits), ctx.err) ? kExitOk : kExitFailed;
    const CardIdBitsReading reading = ReadCardIdBits();
    if (!Report("id-bits", reading.reply, ctx.err))
        return kExitFailed;
    // A good reply can still carry data that is no index, or an index of neither length; both enum
    // values are compared as ints.
    if (!reading.index || (*reading.index != int(CardIdBits::Bits32) && *reading.index != int(CardIdBits::Bits24))) {
        ctx.err << "cards id-bits: the controller's answer \"" << PrintableText(reading.reply.data)
                << "\" is no card-ID length\n";
        return kExitFailed;
    }
    ctx.out << (*reading.index == int(CardIdBits::Bits24) ? "24" : "32") << "\n";
    return kExitOk;
}

// Polls until the cards asked for arrived, the time is up or a stop signal
// came; the stop command goes out whichever ended it.
int Enrol(const EnrolOptions &o, Context &ctx)
{
    QEventLoop loop;
    StopSignals stopSignals;
    bool interrupted = false;
    // The handler records the interruption and ends the loop. interrupted later skips exec when
    // the signal came before it, and chooses the wording of the shortfall message.
    QObject::connect(&stopSignals, &StopSignals::StopRequested, &loop, [&] {
        interrupted = true;
        loop.quit();
    });
    // A failed install is reported but does not stop the enrolment.
    if (!stopSignals.Install())
        ctx.err << "cards enrol: Ctrl+C cannot be watched; the stop command is sent only at the normal end\n";

    int learnt = 0;
    // ok starts as the outcome of the start command, and later steps can only turn it false.
    bool ok = Report("enrol: the start", StartEnrolment(o.startCardNo), ctx.err);
    QTimer pace;
    pace.setInterval(kEnrolmentPoll);
    // The poller is paced by the timer at kEnrolmentPoll. It is built even when the start failed
    // but is only started in the branch below.
    EnrolmentPoller poller(pace);
    if (ok) {
        QObject::connect(&poller, &EnrolmentPoller::NewCard, &loop, [&](const LearntCard &card) {
            ctx.out << card.cardNo << ',' << card.cardId << "\n";
            ctx.out.flush();
            // learnt is counted only with --count, and the loop ends on the K-th card; with
            // --count 3 the third NewCard quits the loop.
            if (o.count && ++learnt >= *o.count)
                loop.quit();
        });
        // The limit timer lives only in this block, so it cannot fire after the loop has been
        // left.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (o.seconds)
            limit.start(std::chrono::seconds(*o.seconds));
        poller.Start();
        // A stop signal that came during the start is not lost.
        if (!interrupted)
            loop.exec();
        poller.Stop();
        // Any unanswered poll makes enrol exit 1, even when all the cards asked for arrived.
        if (poller.FailedPolls() > 0) {
            ctx.err << "cards enrol: " << poller.FailedPolls() << " polls went unanswered\n";
            ok = false;
        }
    }
    // Always: a controller left enrolling takes every card shown to its reader.
    if (!Report("enrol: the stop", StopEnrolment(), ctx.err)) {
        ctx.err << "cards enrol: the controller may still be enrolling cards\n";
        ok = false;
    }
    // With --count, a shortfall is a failure whether the time ran out or Ctrl+C came. Without
    // --count, ending by time or by signal is no failure.
    if (o.count && learnt < *o.count) {
        ctx.err << "cards enrol: " << learnt << " of " << *o.count << " cards learnt"
                << (interrupted ? " before the interruption\n" : " in the time given\n");
        ok = false;
    }
    return ok ? kExitOk : kExitFailed;
}

} // namespace

bool IsEnrolmentSubCommand(const QString &sub)
{
    return sub == u"delete" || sub == u"id-bits" || sub == u"enrol";
}

// Any sub-command other than delete and id-bits is parsed as enrol, so callers check
// IsEnrolmentSubCommand first.
bool CheckEnrolmentArguments(const QString &sub, const QStringList &args, QTextStream &err)
{
    QString cardNo;
    std::optional<CardIdBits> bits;
    EnrolOptions enrol;
    if (sub == u"delete")
        return ParseDelete(args, cardNo, err);
    if (sub == u"id-bits")
        return ParseIdBits(args, bits, err);
    return ParseEnrol(args, enrol, err);
}

int RunEnrolmentSubCommand(const QString &sub, Context &ctx)
{
    // The first element of ctx.args is taken to be the sub-command word and is dropped.
    const QStringList args = ctx.args.mid(1);
    if (sub == u"delete") {
        QString cardNo;
        return ParseDelete(args, cardNo, ctx.err) ? DeleteCard(cardNo, ctx) : kExitUsage;
    }
    if (sub == u"id-bits") {
        std::optional<CardIdBits> bits;
        return ParseIdBits(args, bits, ctx.err) ? IdBits(bits, ctx) : kExitUsage;
    }
    EnrolOptions options;
    return ParseEnrol(args, options, ctx.err) ? Enrol(options, ctx) : kExitUsage;
}

} // namespace doralix::cli
