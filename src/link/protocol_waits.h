#pragma once
// Every fixed wait and attempt count of the controller protocol, in one
// place: how long a reply may take, how often a command is tried and how
// long the program pauses between tries, how often it polls, and the long
// waits a controller needs (after deleting every card, during a module
// search, while a TCP connection comes up).
//
// The long waits are read through Waits(). That is the one place a test may
// shorten them (ScopedTestWaits), so that it need not sit through 10 or 15
// seconds; the program never changes them and always waits as long as the
// constants below say.

#include <chrono>

namespace doralix {

// ---- One exchange on the link ----------------------------------------------

// A reply must be complete this long after its request went out.
inline constexpr std::chrono::milliseconds kReplyTimeout{500};
// How long a fence (see LineGuard) waits for its reply before the
// controller is taken as silent.
inline constexpr std::chrono::milliseconds kLateReplyHorizon{3000};
// How often the polling reply wait (the benchmark's baseline) looks for bytes.
inline constexpr std::chrono::milliseconds kPollingWaitInterval{5};

// ---- A command with the usual retries (SendWithRetry, SendCommand) ---------

inline constexpr int kCommandAttempts = 5;
// After a failed attempt, while events keep running.
inline constexpr std::chrono::milliseconds kCommandAttemptPause{1};

// ---- The desk reader channel -----------------------------------------------

// A reader's reply must be complete this long after the request went out.
inline constexpr std::chrono::milliseconds kAuxReplyTimeout{500};
// How often the card window asks the desk reader for a card.
inline constexpr std::chrono::milliseconds kDeskReaderPoll{300};

// ---- Identifying the controller --------------------------------------------

inline constexpr std::chrono::milliseconds kSerialAttemptPause{50}; // before every serial attempt
inline constexpr std::chrono::milliseconds kUdpRetryPause{10};      // after every failed UDP attempt
inline constexpr int kSerialStepAttempts = 2;
inline constexpr int kTcpStepAttempts = 3;
inline constexpr int kUdpStepAttempts = 5;
inline constexpr int kTcpPasses = 2;
inline constexpr int kReadinessAttempts = 5;

// ---- The clock and the maintenance commands --------------------------------

inline constexpr int kClockReadAttempts = 30;
inline constexpr int kClockSetSends = 30;
inline constexpr int kClockSetAttemptsPerSend = 5;
inline constexpr int kRestartAttempts = 3;
inline constexpr int kSerialSpeedAttempts = 5;

// ---- Connecting over TCP ---------------------------------------------------

// How long the main window's connection attempt may take.
inline constexpr std::chrono::seconds kTcpConnectLimit{30};
// How long an identified TCP link may stay idle before the main window's
// keep-alive reads the clock.
inline constexpr std::chrono::seconds kKeepAliveIdle{10};
// How long doralix-cli waits for its TCP connection.
inline constexpr std::chrono::seconds kCliTcpConnectLimit{10};

// ---- Cards -----------------------------------------------------------------

inline constexpr int kCardAttempts = 5;
// After a failed attempt of a card read, a card write and a card file line.
inline constexpr std::chrono::milliseconds kCardReadAttemptPause{1};
inline constexpr std::chrono::milliseconds kCardWriteAttemptPause{10};
inline constexpr std::chrono::milliseconds kCardFileAttemptPause{1};
// After a delete-all, before the controller takes cards again.
inline constexpr std::chrono::seconds kDeleteAllWait{10};
// How often the card window asks the controller for a card learnt at its reader.
inline constexpr std::chrono::milliseconds kEnrolmentPoll{300};

// ---- Parameters ------------------------------------------------------------

// The controller searches its bus for modules this long after plug-and-play starts.
inline constexpr std::chrono::seconds kPlugAndPlayWait{15};

// ---- Searching for controllers ---------------------------------------------

// A serial search asks each device ID this often before moving on.
inline constexpr int kSerialSearchAttempts = 3;
// A network search's own exchanges: the reply limit, the rounds over the ID
// range and the confirmation rounds of the ID that answered.
inline constexpr std::chrono::milliseconds kSearchReplyTimeout{400};
inline constexpr int kSearchIdRounds = 2;
inline constexpr int kSearchConfirmRounds = 3;
// Connection attempts a network search keeps in flight at once, and how long
// one may take before the address is passed over.
inline constexpr int kSearchConnectionsInFlight = 64;
inline constexpr std::chrono::milliseconds kSearchConnectLimit{2000};
// A network search ends after this long without any activity.
inline constexpr std::chrono::seconds kSearchIdleLimit{60};

// ---- A controller that stopped answering -----------------------------------

// A long run over many items stops once this many items in a row went
// without any answer at all (AnswerWatch): every attempt timed out, or
// nothing could be exchanged. Two items are ten unanswered requests at five
// attempts each, so a controller that has gone is given up after about 5 s
// instead of being asked for every remaining item. Writing cards and deleting them one by one
// stop at the first card that fails every attempt, so they need no limit.
inline constexpr int kUnansweredCardNumbers = 2;       // reading a range of cards, the read-back after a sync
inline constexpr int kUnansweredCardFileLines = 2;     // sending a card file's lines
inline constexpr int kUnansweredParameterCommands = 2; // the opening read, a backup, a restore, a comparison

// ---- The long waits, as the program reads them -----------------------------

struct ProtocolWaits
{
    std::chrono::milliseconds lateReplyHorizon = kLateReplyHorizon;
    std::chrono::milliseconds deleteAllWait = kDeleteAllWait;
    std::chrono::milliseconds plugAndPlayWait = kPlugAndPlayWait;
    std::chrono::seconds tcpConnectLimit = kTcpConnectLimit;
    std::chrono::seconds keepAliveIdle = kKeepAliveIdle;
};

// The waits in force: the constants above, unless a test shortened them.
const ProtocolWaits &Waits();

// Tests only: installs `waits` (every field; those not named keep the
// program's values) for the lifetime of this object and then puts back
// what was in force before, so scopes may nest. For example
//     const ScopedTestWaits waits({.plugAndPlayWait = std::chrono::milliseconds(150)});
// The program never creates one.
class ScopedTestWaits
{
public:
    explicit ScopedTestWaits(const ProtocolWaits &waits);
    ~ScopedTestWaits();
    ScopedTestWaits(const ScopedTestWaits &) = delete;
    ScopedTestWaits &operator=(const ScopedTestWaits &) = delete;

private:
    ProtocolWaits m_previous;
};

} // namespace doralix
