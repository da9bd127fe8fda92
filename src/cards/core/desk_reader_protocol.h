#pragma once
// What the program says to a desk card reader and how it reads the answers:
// the port settings, the reader families with their probe and poll texts,
// and the card ID a poll brings.

#include "link/transaction_result.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace doralix::cards {

inline constexpr char kDeskReaderMode[] = "19200,e,8,1";
// The reply echoes the four request letters; the data follows.
inline constexpr int kDeskReaderSkip = 4;
// A probe is answered by a good reply with at least this much data...
inline constexpr int kProbeAnswerLength = 8;
// ...and a poll brings a card with at least this much.
inline constexpr int kPollCardLength = 9;
inline constexpr int kProbesPerFamily = 3;

// A reader family: the probe it answers, and then the poll it takes.
struct DeskReaderFamily
{
    const char *probe;
    const char *poll;
};
// In the order they are tried on every port.
inline constexpr std::array<DeskReaderFamily, 3> kDeskReaderFamilies{{
    {"A00B", "A00F"},
    {"H00B", "H00F"},
    {"K00B", "K00F"},
}};

// Whether `reply` answers a probe.
bool AnswersProbe(const TransactionReply &reply);

// The card a poll's reply brings, as a 16-character card ID (the reply's last
// 16 characters, zeros in front of a shorter one); nullopt when the poll
// failed, brought no card, or its data is not hexadecimal.
std::optional<QString> CardIdFromPoll(const TransactionReply &reply);

} // namespace doralix::cards
