#pragma once
// Writing cards to the controller: one HA exchange per card, or batches of 20
// cards per HP exchange (each followed by an HQ exchange with their show
// texts when asked); and deleting every card (HK) followed by the fixed wait
// the controller needs before it takes cards again.

#include "cards/core/card_table.h"
#include "link/transaction_result.h"

#include <QStringEncoder>
#include <optional>

namespace doralix::cards {

class TransferMonitor;

inline constexpr int kWriteAttemptPauseMs = 10;
// The delete-all wait: this many steps of kDeleteAllStepMs (10 s in all).
inline constexpr int kDeleteAllSteps = 1000;
inline constexpr int kDeleteAllStepMs = 10;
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
};

// Sends every row of `cards` in order; rows whose cells are all empty are
// not sent. A card whose number does not fit seven digits fails at once
// (result 0, nothing exchanged) and stops the write like a card the
// controller never took. Progress positions count on from `firstPosition`; Cancel is
// noticed between cards and after failed attempts. The link must be open.
WriteOutcome WriteCards(const CardTable &cards, const WriteOptions &options, TransferMonitor &monitor,
                        int firstPosition = 1);

// The code page show texts go to the controller in, by interface language
// (0 English, 1 Traditional Chinese, 2 Simplified Chinese): Big5, GB18030,
// else none (Latin-1). The card window and doralix-cli choose alike.
std::optional<QStringEncoder> ShowTextEncoder(int languageIndex);

// HK up to five times without a pause; result 1 when the controller took it.
TransactionResult SendDeleteAll();
// The fixed wait after a delete-all, counting the progress position on from
// `firstPosition`; false when the user cancelled it.
bool DeleteAllWait(TransferMonitor &monitor, int firstPosition = 1);

// Test-only hook: the length of one delete-all wait step. Tests set it to 0
// so the wait costs 1000 event passes instead of 10 s; the program never
// calls it. The environment variable DORALIX_TEST_DELETE_ALL_STEP_MS does the
// same for a doralix-cli started by a test. A negative value restores 10 ms.
void SetDeleteAllStepMsForTests(int ms);

} // namespace doralix::cards
