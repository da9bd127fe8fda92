#pragma once
// One read of a parameter group as data: the command, the echo, which replies
// count as good and whether the reply becomes a backup line. A group's
// read-all is a list of these, run in order, by the window and the CLI alike.

#include <QByteArray>
#include <QList>

namespace doralix::parameters {

enum class StepKind { ControllerId, Item, SerialPort, PushButtons, WiegandIds, ModuleTable, KeypadMask };

struct ReadStep
{
    StepKind kind;
    int number = 0;          // item number, or port 0 (4A) / 1 (4R)
    QByteArray command;
    QByteArray echo;
    int replyLength = 0;     // good reply: exactly this long, or at least this long
    bool exactLength = false;
    bool keepsLine = true;   // a good reply is kept as a backup line
    bool optional = false;   // some controllers do not answer it: not a failed backup
};

ReadStep ControllerIdStep();
ReadStep ItemStep(int number);
ReadStep SerialPortStep(int port);
ReadStep PushButtonStep();
ReadStep WiegandStep();
ReadStep ModuleTableStep();
ReadStep KeypadStep();

// Whether `reply` is a good reply for the step.
bool ReplyAccepted(const ReadStep &step, const QByteArray &reply);
// The command that writes the value back: the read command followed by the
// data as the controller returned it.
QByteArray BackupLine(const ReadStep &step, const QByteArray &reply);

// The system group's reads, in order: controller ID, the items, the two
// ports, the push buttons, the Wiegand IDs and the module table.
QList<ReadStep> SystemReadSteps();

// Told about every read of a running read-all.
class ReadObserver
{
public:
    virtual ~ReadObserver() = default;
    virtual void BeforeRead(const ReadStep &) {}
    // `accepted`: the command succeeded and the reply is good for the step.
    virtual void AfterRead(const ReadStep &step, bool accepted, const QByteArray &reply) = 0;
};

// What a read-all collected.
struct GroupReadResult
{
    QList<QByteArray> lines;
    int failedReads = 0;
    int failedRequiredReads = 0; // failed reads that every controller answers
};

// Sends the step; true with `reply` set when the reply is good.
bool RunReadStep(const ReadStep &step, QByteArray *reply);
GroupReadResult RunReadSteps(const QList<ReadStep> &steps, ReadObserver *observer);

} // namespace doralix::parameters
