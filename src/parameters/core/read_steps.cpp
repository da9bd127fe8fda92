#include "parameters/core/read_steps.h"

#include "parameters/core/parameter_link.h"
#include "parameters/core/sequence_run.h"
#include "platform/log_categories.h"

#include <QSet>

namespace doralix::parameters {

ReadStep RecordReadStep(const records::RecordShape &shape, int number, ParameterGroup lineGroup)
{
    ReadStep step;
    step.shape = &shape;
    step.number = number;
    step.command = records::RecordRead(shape, number);
    step.echo = shape.letters;
    step.replyLength = shape.dataLength;
    step.exactLength = true;
    step.lineGroup = lineGroup;
    return step;
}

QList<ReadStep> EveryRecordReadSteps(const records::RecordShape &shape, ParameterGroup lineGroup, bool keepsLines,
                                     int chain)
{
    QList<ReadStep> steps;
    for (int number = shape.firstNumber; number <= shape.lastNumber; ++number) {
        ReadStep step = RecordReadStep(shape, number, lineGroup);
        step.keepsLine = keepsLines;
        step.chain = chain;
        steps.append(step);
    }
    return steps;
}

ReadStep CountingStep(const QByteArray &command, int replyLength,
                      std::optional<QList<ReadStep>> (*counted)(const QByteArray &reply), ParameterGroup lineGroup)
{
    ReadStep step;
    step.command = command;
    step.echo = command.left(2);
    step.replyLength = replyLength;
    step.exactLength = true;
    step.keepsLine = false;
    step.lineGroup = lineGroup;
    step.counted = counted;
    return step;
}

bool ReplyAccepted(const ReadStep &step, const QByteArray &reply)
{
    const bool length = step.exactLength ? reply.size() == step.replyLength : reply.size() >= step.replyLength;
    return length && (!step.counted || step.counted(reply).has_value());
}

QByteArray BackupLine(const ReadStep &step, const QByteArray &reply) { return step.command + reply; }

bool RunReadStep(const ReadStep &step, QByteArray *reply, TransactionResult *result)
{
    reply->clear();
    const TransactionReply sent = SendCommand(step.command, step.echo, step.optional);
    if (result)
        *result = sent.result;
    if (!sent.Good())
        return false;
    *reply = sent.data;
    return ReplyAccepted(step, *reply);
}

bool ReadLost(const ReadStep &step, TransactionResult result)
{
    // A controller without an optional setting either never answers it or
    // refuses it, as the window's opening read treats it.
    return !step.optional || !(IsRefusal(result) || result == kNoReply);
}

GroupReadResult RunReadSteps(const QList<ReadStep> &steps, ParameterGroup group, ReadObserver *observer)
{
    GroupReadResult result;
    QSet<int> brokenChains;
    QList<ReadStep> pending = steps;
    for (qsizetype index = 0; index < pending.size(); ++index) {
        const ReadStep step = pending[index];
        if (SequenceStopped()) {
            // The run stopped (Cancel, or the controller stopped answering):
            // the rest is not sent and its values are lost.
            const int rest = int(pending.size() - index);
            result.failedReads += rest;
            result.lostReads += rest;
            break;
        }
        if (step.chain > 0 && brokenChains.contains(step.chain)) {
            // Not sent: its value is as lost as the one that broke the chain.
            ++result.failedReads;
            ++result.lostReads;
            ReadIssue issue;
            issue.command = step.command;
            result.issues.append(issue);
            ChangeSequencePlan(-1);
            continue;
        }
        if (observer)
            observer->BeforeRead(step);
        QByteArray reply;
        TransactionResult sent = kNothingExchanged;
        const bool accepted = RunReadStep(step, &reply, &sent);
        const bool keepsLine = step.keepsLine && step.lineGroup == group;
        if (accepted && keepsLine)
            result.lines.append(BackupLine(step, reply));
        if (accepted && step.counted) {
            const QList<ReadStep> counted = *step.counted(reply);
            for (qsizetype at = 0; at < counted.size(); ++at)
                pending.insert(index + 1 + at, counted[at]);
            ChangeSequencePlan(int(counted.size()));
        }
        if (!accepted && observer)
            observer->ReadFailed(step, sent);
        if (!accepted) {
            qCInfo(lcParameters) << "read" << step.command << "failed:" << sent << DescribeResult(sent) << "reply length"
                                 << reply.size();
            ++result.failedReads;
            if (step.chain > 0)
                brokenChains.insert(step.chain);
            ReadIssue issue;
            issue.command = step.command;
            issue.result = sent;
            if (sent == kGoodReply && !step.counted) {
                // Answered, but not with the record the step reads: only
                // this line is left out, and the caller is told.
                issue.kind = ReadIssue::Kind::WrongLength;
                issue.replyLength = int(reply.size());
                issue.expectedLength = step.replyLength;
                issue.exactLength = step.exactLength;
                if (keepsLine)
                    result.issues.append(issue);
            } else if ((step.keepsLine || step.counted) && ReadLost(step, sent)) {
                // A read that only serves the display (the timers behind the
                // time zones' periods) leaves no line out of any file; a
                // count that was not read loses every record it counts.
                ++result.lostReads;
                result.issues.append(issue);
            }
        }
        if (observer)
            observer->AfterRead(step, accepted, reply);
    }
    result.steps = int(pending.size());
    return result;
}

} // namespace doralix::parameters
