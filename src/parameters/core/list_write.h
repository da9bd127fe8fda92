#pragma once
// Writing a list of records as a list tab holds them: an optional opening
// command, then one record write per row in list order. Nothing is written
// when the opening command fails; a row that fails does not stop the others.
// Every row goes through records::RecordWrite, so a row that does not fit
// its record is never sent.

#include "link/link_fault.h"
#include "parameters/records/record_shapes.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace doralix::parameters {

// One row of the list as a record: its number and its data.
struct ListRecord
{
    int number = 0;
    QByteArray data;
};

struct ListWrite
{
    const records::RecordShape *shape = nullptr;
    QByteArray opening;                    // sent first, echo its letters; empty: none
    // One entry per row, in list order; nothing for a row that cannot be
    // read back from its text.
    QList<std::optional<ListRecord>> rows;
    // The rows are written as records 1, 2, ... in list order, whatever
    // numbers they hold; a row that is not written leaves its number to the
    // next row, so the records written are numbered without gaps.
    bool renumber = false;
};

// Reads a record back from the text of a row; nothing when the row is not
// one of the list's rows.
using RowRecord = std::optional<ListRecord> (*)(const QString &row);
// The write of `rows` in list order, each row read back by `rowRecord`.
ListWrite RowsWrite(const records::RecordShape &shape, const QByteArray &opening, const QStringList &rows,
                    RowRecord rowRecord, bool renumber = false);

struct ListWriteOutcome
{
    bool opened = false;     // the opening command succeeded (or there was none)
    int written = 0;
    QList<int> failed;       // indexes of rows the controller did not take
    QList<int> unwritable;   // indexes of rows that do not fit their record
    // The opening command or the first row the controller did not take.
    std::optional<CommandFailure> firstFailure;
    // Every row of the list was written.
    bool Succeeded() const { return opened && written > 0 && failed.isEmpty() && unwritable.isEmpty(); }
};

// Called before each row is sent with its index in the list and the record
// number it is sent under.
using RowSending = std::function<void(int index, int number)>;

ListWriteOutcome RunListWrite(const ListWrite &write, const RowSending &sending = {});

} // namespace doralix::parameters
