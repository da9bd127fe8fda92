#pragma once
// Writing cards to the controller: one HA exchange per card, or batches of 20
// cards per HP exchange (each followed by an HQ exchange with their show
// texts when asked); and deleting every card (HK) followed by the fixed wait
// the controller needs before it takes cards again.

#include "cards/core/card_table.h"
#include "cards/records/card_check.h"
#include "link/protocol_waits.h"
#include "link/transaction_result.h"

#include <QStringEncoder>
#include <optional>

namespace doralix::cards {

class TransferMonitor;

// The delete-all wait (kDeleteAllWait) goes by in this many equal steps.
inline constexpr int kDeleteAllSteps = 1000;
// The progress maximum of the delete-all wait.
inline constexpr int kDeleteAllProgressMax = 1005;

struct WriteOptions
{
    bool highSpeed = false;
    bool showText = false;              // high speed only: HQ after every HP
    QStringEncoder *textEncoder = nullptr; // show texts in the controller's code page (Latin-1 when null)
};

struct WriteOutcome
{
    bool failed = false;                    // a card or batch failed every attempt; the rest was not sent
    TransactionResult lastResult = kNothingExchanged;
    bool cancelled = false;
    int cardsSent = 0;
    qint64 elapsedMs = 0;
    QList<BadCard> skipped;                 // rows that failed the check: never sent (row = index + 1)
    int failedRow = -1;                     // the row (index) of the card, or the first card of the batch, that failed
    int cardsNotSent = 0;                   // good cards not sent because of the failure or a cancel

    // Every row was checked good and sent.
    bool Complete() const { return !failed && !cancelled && skipped.isEmpty() && cardsNotSent == 0; }
};

// The check every row passes before it is sent, for these options (the show
// text only when show texts are sent).
CardCheckOptions CheckOptionsFor(const WriteOptions &options);
// The rows of `cards` that fail the check (CardProblems), row = index + 1.
QList<BadCard> FindBadCards(const CardTable &cards, const CardCheckOptions &options);
// The number of rows of `cards` that pass the check.
int CountGoodCards(const CardTable &cards, const CardCheckOptions &options);

// Sends every row of `cards` that passes the check, in order; a row that
// fails it is never sent, does not stop the write and costs no other card of
// its batch: it is listed in `skipped`. A good card or batch that the
// controller does not take after five attempts stops the write. Progress
// positions count on from `firstPosition`, one per good card; Cancel is
// noticed between cards and after failed attempts. The link must be open.
WriteOutcome WriteCards(const CardTable &cards, const WriteOptions &options, TransferMonitor &monitor,
                        int firstPosition = 1);

// The code page show texts go to the controller in, by interface language
// (0 English, 1 Traditional Chinese, 2 Simplified Chinese): Big5, GB18030,
// else none (Latin-1). The card window and doralix-cli choose alike.
std::optional<QStringEncoder> ShowTextEncoder(int languageIndex);

// HK up to five times without a pause; result 1 when the controller took it.
// With `monitor`, Cancel stops the attempts (a command already sent cannot
// be called back).
TransactionResult SendDeleteAll(const TransferMonitor *monitor = nullptr);
// The fixed wait after a delete-all (Waits().deleteAllWait), counting the
// progress position on from `firstPosition`; false when the user cancelled it.
bool DeleteAllWait(TransferMonitor &monitor, int firstPosition = 1);

} // namespace doralix::cards
