#include "parameters/core/read_steps.h"

#include "link/command_index.h"
#include "link/device_link.h"
#include "parameters/core/field_layout.h"
#include "parameters/core/parameter_link.h"
#include "parameters/core/system_items.h"

namespace doralix::parameters {

namespace {

constexpr int kPort4A = 0;
constexpr int kPort4R = 1;
constexpr int kWiegandItem = 71;
constexpr int kKeypadItem = 77;

QByteArray TwoDigits(int number) { return QByteArray::number(number).rightJustified(2, '0'); }

ReadStep Step(StepKind kind, int number, const QByteArray &command, const char *echo, int length, bool exact,
              bool keepsLine, bool optional)
{
    return ReadStep{kind, number, command, QByteArray(echo), length, exact, keepsLine, optional};
}

} // namespace

ReadStep ControllerIdStep()
{
    const auto &shape = *records::FindRecordShapeByName("controllerId");
    return Step(StepKind::ControllerId, 0, cmd::Address, cmd::Address, shape.dataLength, true, true, false);
}

ReadStep ItemStep(int number)
{
    const SystemItemDef *item = FindSystemItem(number);
    return Step(StepKind::Item, number, QByteArray(cmd::SystemItem) + TwoDigits(number), cmd::SystemItem, 1, false,
                true, item && item->optional);
}

ReadStep SerialPortStep(int port)
{
    return Step(StepKind::SerialPort, port, QByteArray(cmd::SerialPortSettings) + TwoDigits(port),
                cmd::SerialPortSettings, kSerialPortLayout.Length(), false, false, true);
}

ReadStep PushButtonStep()
{
    return Step(StepKind::PushButtons, 0, cmd::PushButtons, cmd::PushButtons, kPushButtonLayout.Length(), true, true,
                true);
}

ReadStep WiegandStep()
{
    return Step(StepKind::WiegandIds, kWiegandItem, QByteArray(cmd::SystemItem) + TwoDigits(kWiegandItem),
                cmd::SystemItem, kWiegandLayout.Length(), true, true, true);
}

ReadStep ModuleTableStep()
{
    return Step(StepKind::ModuleTable, 0, cmd::ModuleTable, cmd::ModuleTable, 0, false, true, true);
}

ReadStep KeypadStep()
{
    return Step(StepKind::KeypadMask, kKeypadItem, QByteArray(cmd::SystemItem) + TwoDigits(kKeypadItem),
                cmd::SystemItem, kKeypadLayout.Length(), true, true, true);
}

bool ReplyAccepted(const ReadStep &step, const QByteArray &reply)
{
    return step.exactLength ? reply.size() == step.replyLength : reply.size() >= step.replyLength;
}

QByteArray BackupLine(const ReadStep &step, const QByteArray &reply) { return step.command + reply; }

QList<ReadStep> SystemReadSteps()
{
    QList<ReadStep> steps{ControllerIdStep()};
    for (const SystemItemDef &item : SystemItems())
        steps.append(ItemStep(item.number));
    steps.append(SerialPortStep(kPort4A));
    steps.append(SerialPortStep(kPort4R));
    steps.append(PushButtonStep());
    steps.append(WiegandStep());
    steps.append(ModuleTableStep());
    return steps;
}

bool RunReadStep(const ReadStep &step, QByteArray *reply, TransactionResult *result)
{
    reply->clear();
    const TransactionReply sent = SendCommand(step.command, step.echo);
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

GroupReadResult RunReadSteps(const QList<ReadStep> &steps, ReadObserver *observer)
{
    GroupReadResult result;
    for (const ReadStep &step : steps) {
        if (observer)
            observer->BeforeRead(step);
        QByteArray reply;
        TransactionResult sent = kNothingExchanged;
        const bool accepted = RunReadStep(step, &reply, &sent);
        if (accepted && step.keepsLine)
            result.lines.append(BackupLine(step, reply));
        if (!accepted) {
            ++result.failedReads;
            ReadIssue issue;
            issue.command = step.command;
            issue.result = sent;
            if (sent == kGoodReply) {
                // Answered, but not with the record the step reads: only
                // this line is left out, and the caller is told.
                issue.kind = ReadIssue::Kind::WrongLength;
                issue.replyLength = int(reply.size());
                issue.expectedLength = step.replyLength;
                issue.exactLength = step.exactLength;
                if (step.keepsLine)
                    result.issues.append(issue);
            } else if (ReadLost(step, sent)) {
                ++result.lostReads;
                result.issues.append(issue);
            }
        }
        if (observer)
            observer->AfterRead(step, accepted, reply);
    }
    return result;
}

} // namespace doralix::parameters
