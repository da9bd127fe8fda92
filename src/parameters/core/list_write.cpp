/*
 * Writes a list of records to the controller: an optional opening command first, then one
 * record-write command per row, each sent and checked in turn. RowsWrite builds the ListWrite from
 * text rows. RunListWrite sends it and sorts the row indexes into failed and unwritable in its
 * outcome.
 */
#include "parameters/core/list_write.h"

#include "link/command_sender.h"
#include "parameters/core/parameter_link.h"
#include "platform/log_categories.h"

namespace doralix::parameters {

ListWrite RowsWrite(const records::RecordShape &shape, const QByteArray &opening, const QStringList &rows,
                    RowRecord rowRecord, bool renumber)
{
    ListWrite write{.shape = &shape, .opening = opening, .rows = {}, .renumber = renumber};
    for (const QString &row : rows)
        write.rows.append(rowRecord(row));
    return write;
}

ListWriteOutcome RunListWrite(const ListWrite &write, const RowSending &sending)
{
    ListWriteOutcome outcome;
    // An empty opening counts as a good reply and sends nothing; a real opening is echoed by its
    // first two characters.
    const TransactionReply opened =
        write.opening.isEmpty() ? TransactionReply{kGoodReply, {}} : SendCommand(write.opening, write.opening.left(2));
    if (!opened.Good()) {
        outcome.firstFailure = FailureOf(write.opening, opened.result);
        qCInfo(lcParameters) << "list write: the opening" << write.opening << "failed; no row sent";
        return outcome;
    }
    outcome.opened = true;
    for (int index = 0; index < write.rows.size(); ++index) {
        const std::optional<ListRecord> &row = write.rows[index];
        // When renumbering, a row's number is firstNumber plus the rows written so far, so a
        // failed or unwritable row leaves no gap: with firstNumber 1, if row 1 fails as number 2,
        // row 2 goes out as number 2.
        const int number = !row ? 0 : write.renumber ? write.shape->firstNumber + outcome.written : row->number;
        const auto command = row ? records::RecordWrite(*write.shape, number, row->data) : std::nullopt;
        // An empty row, or one that RecordWrite cannot fit, is skipped without sending and is not
        // counted as failed.
        if (!command) {
            outcome.unwritable.append(index);
            continue;
        }
        if (sending)
            sending(index, number);
        const TransactionReply reply = SendCommand(*command, command->left(2));
        if (reply.Good()) {
            ++outcome.written;
            continue;
        }
        // A failed row does not stop the rest; only the first failure's command and result are
        // kept.
        outcome.failed.append(index);
        if (!outcome.firstFailure)
            outcome.firstFailure = FailureOf(*command, reply.result);
    }
    qCDebug(lcParameters) << "list write:" << write.rows.size() << "rows," << outcome.written << "written,"
                          << outcome.failed.size() << "failed," << outcome.unwritable.size() << "do not fit their record";
    return outcome;
}

} // namespace doralix::parameters
