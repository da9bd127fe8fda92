// Every fixed-width record group, driven by the shared record table: a read
// ("FA07") answers the stored data, a write ("FA0708301745") checks the data
// against the record's shape and stores it.

#include "link/command_index.h"
#include "sim/controller_state.h"
#include "sim/handlers/handlers.h"

#include <QSet>

namespace doralix::sim {

namespace {

char RefusalFor(records::RecordError error)
{
    switch (error) {
    case records::RecordError::UnknownRecord:
        return kRefuseUnknownCommand;
    case records::RecordError::NumberOutOfRange:
    case records::RecordError::ValueOutOfRange:
        return kRefuseOutOfRange;
    case records::RecordError::None:
    case records::RecordError::BadNumber:
    case records::RecordError::WrongLength:
    case records::RecordError::BadCharacter:
        break;
    }
    return kRefuseMalformed;
}

CommandResult HandleRecord(ControllerState &state, const QByteArray &letters, const QByteArray &arguments)
{
    const records::RecordRequest request = records::ParseRecordRequest(letters.toStdString(), arguments);
    if (request.error != records::RecordError::None)
        return CommandResult::Refuse(RefusalFor(request.error));
    if (!request.isWrite) {
        const QByteArray data = state.Record(*request.shape, request.number);
        return data.isEmpty() ? CommandResult::Refuse(kRefuseNotPossible) : CommandResult::Reply(data);
    }
    if (!state.CanSetRecord(*request.shape, request.number))
        return CommandResult::Refuse(kRefuseNotPossible);
    state.SetRecord(*request.shape, request.number, request.data);
    return CommandResult::Reply();
}

// A command without data that the controller only acknowledges.
CommandResult Acknowledge(const QByteArray &data)
{
    return data.isEmpty() ? CommandResult::Reply() : CommandResult::Refuse(kRefuseMalformed);
}

} // namespace

void RegisterRecordCommands(CommandTable &table, ControllerState &state)
{
    QSet<QByteArray> registered;
    for (const records::RecordShape *record : records::AllRecordShapes()) {
        const records::RecordShape &shape = *record;
        const QByteArray letters(shape.letters);
        if (registered.contains(letters))
            continue;
        registered.insert(letters);
        table.Register(letters, [&state, letters](const QByteArray &arguments) {
            return HandleRecord(state, letters, arguments);
        });
    }
    // Sent before the rows of a timer or time zone list are written; every
    // record is written on its own, so there is nothing to prepare.
    table.Register(cmd::TimerFC, Acknowledge);
    table.Register(cmd::TimeZoneFF, Acknowledge);
}

} // namespace doralix::sim
