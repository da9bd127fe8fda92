// The card window's card file operations: read a file into the grid, write
// the grid to a file, send a file straight to the controller.

#include "cards/core/card_file.h"
#include "cards/window/card_data_window.h"
#include "cards/window/card_grid_model.h"
#include "cards/window/operation_frame.h"
#include "cards/window/window_monitor.h"
#include "platform/dialogs.h"
#include "platform/documents_folder.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QFileInfo>
#include <QTableView>

namespace doralix::cards {

namespace {

// Room above the line count in the progress maximum that WriteCardFileToDevice sets: a file of 100
// lines gives a maximum of 105.
constexpr int kProgressHeadroom = 5;

} // namespace

// Under SilentMode no dialog is shown and the name already in CardFileName is used, so the result
// is false only when none is set. Otherwise the dialog starts at the path remembered for this
// direction (save or read), or else at the default name in the documents folder. A chosen name
// passes through CardFileNameFromChoice.
bool TfrmCardData::ChooseCardFile(bool forSaving)
{
    if (SilentMode)
        return !CardFileName.isEmpty();
    QString start = DocumentsFolder() + QString::fromLatin1(kDefaultCardFileName);
    const QString remembered = ReadSetting(forSaving ? setting::kCardSaveFileName : setting::kCardReadFileName).trimmed();
    if (!remembered.isEmpty())
        start = remembered;
    // Cleared before the dialog, so a cancelled choice leaves it empty; the callers test for that.
    CardFileName.clear();
    const QString chosen = forSaving ? ChooseSaveFile(this, QString(), start, QString::fromLatin1(kCardFileFilter))
                                     : ChooseOpenFile(this, QString(), start, QString::fromLatin1(kCardFileFilter));
    if (chosen.trimmed().isEmpty())
        return false;
    CardFileName = CardFileNameFromChoice(chosen);
    return true;
}

void TfrmCardData::btnReadFileClick()
{
    {
        // The inner block ends this frame before the name is cleared and the view mode restored
        // below.
        OperationFrame frame(*this);
        // The result is not needed: an empty CardFileName covers both a cancelled dialog and
        // SilentMode with no name set.
        ChooseCardFile(false);
        if (!CardFileName.isEmpty() && QFileInfo::exists(CardFileName)) {
            frame.Hourglass();
            WriteSetting(setting::kCardReadFileName, CardFileName);
            btnClearClick();
            // A file that cannot be read gives no list at all, which is not the same as an empty
            // one. An empty list leaves the grid as it was just cleared.
            const std::optional<QStringList> lines = ReadCardFileLines(CardFileName);
            if (lines && !lines->isEmpty()) {
                CardTable cards;
                WindowMonitor monitor(*this);
                // Cards go into a local table, with the presence map passed along, and the model
                // takes the whole table in one step.
                AppendCardFileLines(*lines, cards, m_presence, &monitor);
                m_model->AdoptCards(std::move(cards));
            } else if (!lines) {
                btnClearClick();
            }
        }
    }
    // Cleared on every path, so no name is left over for the next file operation.
    CardFileName.clear();
    EnterViewMode();
    sgdCardData->scrollToTop();
    ShowRecordCount();
}

void TfrmCardData::btnSaveFileClick()
{
    // Reset first, so the early return for an empty grid reports no success.
    m_saveSucceeded = false;
    // A grid with only its placeholder row, or with no cards, has nothing to save.
    if (m_model->Flag() != CardGridModel::kHoldsCards || m_model->CardCount() < 1)
        return;
    {
        OperationFrame frame(*this);
        if (ChooseCardFile(true) && !CardFileName.isEmpty()) {
            frame.Hourglass();
            WriteSetting(setting::kCardSaveFileName, CardFileName);
            EnterViewMode();
            sgdCardData->scrollToTop();
            WindowMonitor monitor(*this);
            QString error;
            m_saveSucceeded = SaveCardFile(CardFileName, m_model->Cards(), &error, &monitor);
            if (m_saveSucceeded) {
                SetStatusText(1, QString(QChar(kFullWidthSpace)));
                ShowSystemMessage(QStringLiteral("OK!"));
            } else {
                // The old file is still there: nothing was replaced.
                SetStatusText(1, QString(QChar(kFullWidthSpace)) + error);
                ShowFailureMessage(QStringLiteral("Error!"), error);
            }
        }
    }
    CardFileName.clear();
    EnterViewMode();
}

void TfrmCardData::WriteCardFileToDevice()
{
    // Reset first, so an exit without sending reports nothing sent and nothing skipped.
    m_lastFileSend = FileSendOutcome{};
    {
        OperationFrame frame(*this);
        // No dialog here: the caller must set CardFileName beforehand, and a missing file sends
        // nothing.
        if (!CardFileName.isEmpty() && QFileInfo::exists(CardFileName)) {
            frame.Hourglass();
            WriteSetting(setting::kCardReadFileName, CardFileName);
            // The grid is cleared before the send, which is why the record count shown afterwards
            // reflects the send rather than earlier contents.
            btnClearClick();
            // A file that cannot be read becomes an empty list, and nothing is sent.
            const QStringList lines = ReadCardFileLines(CardFileName).value_or(QStringList());
            // Bad lines are never sent: under SilentMode (all restore) they
            // are skipped and counted, otherwise the user skips them or stops.
            if (!lines.isEmpty() && AcceptSkippingBadCards(FindBadSendLines(lines), QStringLiteral("line"))) {
                BeginProgress(Text(text::kCardData), Text(text::kWriting), 1, int(lines.size()) + kProgressHeadroom);
                m_progress->StartProgress(true);
                WindowMonitor monitor(*this);
                m_lastFileSend = SendCardFileLines(lines, monitor);
            }
        }
    }
    CardFileName.clear();
    EnterViewMode();
    SelectGridRow(0, false);
    sgdCardData->scrollToTop();
    ShowRecordCount();
    // The skipped lines are counted beside the record count, so a send with gaps does not look
    // complete.
    if (m_lastFileSend.linesSkipped > 0)
        SetStatusText(1, StatusText(1) + QStringLiteral("   ") + Text(text::kBadLinesSkipped) + u' '
                             + QString::number(m_lastFileSend.linesSkipped));
}

} // namespace doralix::cards
