#pragma once
// One read of a parameter group as data: the record it reads, the command,
// the echo, which replies count as good and whether the reply becomes a
// backup line. A group's reads are a list of these, run in order by the
// window and the CLI alike.

#include "link/transaction_result.h"
#include "parameters/core/parameter_group.h"
#include "parameters/records/record_shapes.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace doralix::parameters {

struct ReadStep
{
    // The record read; nullptr for a reply of no fixed shape (the module table).
    const records::RecordShape *shape = nullptr;
    int number = 0;          // its record number
    QByteArray command;
    QByteArray echo;
    int replyLength = 0;     // good reply: exactly this long, or at least this long
    bool exactLength = false;
    bool keepsLine = true;   // a good reply is kept as a backup line
    bool optional = false;   // some controllers lack it and refuse to read it
    // Steps of the same chain (> 0) stop at the chain's first failed read:
    // the later ones are not sent.
    int chain = 0;
    // The group whose save memo and file collect the backup line (the Wiegand
    // IDs and the module table belong to the System group wherever they are read).
    ParameterGroup lineGroup = ParameterGroup::System;
    // A counting step: its reply says how many records the following reads
    // cover, and this gives those reads (nothing when the reply is not a
    // count). They run right after it; when it fails, none of them can run
    // and their values are lost with it, so its failure is a lost read even
    // though its own reply is no backup line.
    std::optional<QList<ReadStep>> (*counted)(const QByteArray &reply) = nullptr;

    bool Reads(const records::RecordShape &record) const { return shape == &record; }
};

// The read of record `number`, good when the reply is exactly the record's data.
ReadStep RecordReadStep(const records::RecordShape &shape, int number, ParameterGroup lineGroup);

// The reads of every record of `shape`, in number order; `keepsLines` and
// `chain` as for each step.
QList<ReadStep> EveryRecordReadSteps(const records::RecordShape &shape, ParameterGroup lineGroup, bool keepsLines = true,
                                     int chain = 0);

// The read of a count: `command` answered by exactly `replyLength`
// characters that `counted` turns into the reads of the counted records.
ReadStep CountingStep(const QByteArray &command, int replyLength,
                      std::optional<QList<ReadStep>> (*counted)(const QByteArray &reply), ParameterGroup lineGroup);

// Whether `reply` is a good reply for the step (for a counting step: a count).
bool ReplyAccepted(const ReadStep &step, const QByteArray &reply);
// The command that writes the value back: the read command followed by the
// data as the controller returned it.
QByteArray BackupLine(const ReadStep &step, const QByteArray &reply);

// Told about every read of a running read-all.
class ReadObserver
{
public:
    virtual ~ReadObserver() = default;
    virtual void BeforeRead(const ReadStep &) {}
    // The step's command failed or its reply was no good (`result` 1); told
    // right after the exchange, before AfterRead.
    virtual void ReadFailed(const ReadStep &step, TransactionResult result) { (void)step; (void)result; }
    // `accepted`: the command succeeded and the reply is good for the step.
    virtual void AfterRead(const ReadStep &step, bool accepted, const QByteArray &reply) = 0;
};

// A read of a read-all whose value the backup lacks.
struct ReadIssue
{
    enum class Kind {
        Lost,        // no usable answer from a controller that has the setting
        WrongLength, // answered, but with a reply of the wrong length: the line is left out
    };
    Kind kind = Kind::Lost;
    QByteArray command;
    TransactionResult result = kNothingExchanged; // of the exchange (Lost)
    int replyLength = 0;                          // of the reply (WrongLength)
    int expectedLength = 0;
    bool exactLength = false;
};

// What a read-all collected.
struct GroupReadResult
{
    // The backup lines of the reads whose lines belong to the group read.
    QList<QByteArray> lines;
    // Reads without a good reply, whatever the reason, and the reads a chain
    // left out after its first failure (those count as lost as well).
    int failedReads = 0;
    // Failed reads of settings the controller has whose reply would be a
    // backup line: a required setting that was not answered, or any setting
    // whose exchange failed otherwise than by silence or refusal. An
    // optional setting that the controller leaves unanswered or refuses is
    // one it does not have: absent, not lost.
    int lostReads = 0;
    // The lost reads and the answers of the wrong length, in read order.
    QList<ReadIssue> issues;
    // The reads of the run: the steps given and those that counting steps
    // added, sent or not.
    int steps = 0;
};

// Whether a read of `step` that ended in `result` without a good reply lost
// a value (as opposed to finding a setting this controller does not have).
bool ReadLost(const ReadStep &step, TransactionResult result);

// Sends the step; true with `reply` set when the reply is good. `result`
// receives the outcome of the exchange.
bool RunReadStep(const ReadStep &step, QByteArray *reply, TransactionResult *result = nullptr);
// Runs the steps in order, each counting step followed by the reads it
// gives (observers see them like any other step); the lines of steps whose lineGroup is `group`
// make up the result's lines.
GroupReadResult RunReadSteps(const QList<ReadStep> &steps, ParameterGroup group, ReadObserver *observer);

} // namespace doralix::parameters
