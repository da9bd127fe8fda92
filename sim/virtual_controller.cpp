/*
 * Splits a request text into address, two command letters and data, decides whether this
 * controller is addressed, then lets a configured fault or the command table produce a
 * CommandResult and turns it into a reply text. HandleRequest wraps Answer, logging the request
 * and any reply and emitting RequestHandled. The constructor registers command handlers that work
 * on the controller, its state or the card store. The clock is kept as an offset from the host
 * clock, and the whole state, cards under "cards", is saved and loaded as JSON.
 */
#include "sim/virtual_controller.h"

#include "link/command_index.h"
#include "link/frame_codec.h"
#include "link/frame_dump.h"
#include "platform/log_categories.h"
#include "sim/handlers/handlers.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include "sim/cards/card_commands.h"
#include "sim/cards/card_store.h"

namespace doralix::sim {

namespace {

bool IsCommandLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// Commands a controller answers when addressed as "0000" on a shared bus.
bool AnswersBroadcast(const QByteArray &letters, const QByteArray &data)
{
    // Broadcast is answered only for the address command without data, or for SetIdBySerial with
    // any data.
    return (letters == cmd::Address && data.isEmpty()) || letters == cmd::SetIdBySerial;
}

// Commands a search probes with two-digit addresses.
bool AnswersSearchAddress(const QByteArray &letters)
{
    return letters == cmd::ReadSerialNumber || letters == cmd::SearchProbe || letters == cmd::ReadVersion;
}

// The fault entry whose command `request` (letters and data) begins with;
// the longest, most particular one when several do.
template <typename Map>
auto FindFault(const Map &faults, const QByteArray &request)
{
    auto found = faults.constEnd();
    for (auto it = faults.constBegin(); it != faults.constEnd(); ++it) {
        // With keys "AF" and "AF49" and the request "AF4912", both match and the longer "AF49" is
        // chosen.
        if (request.startsWith(it.key()) && (found == faults.constEnd() || it.key().size() > found.key().size()))
            found = it;
    }
    return found;
}

bool IsFaulted(const QSet<QByteArray> &commands, const QByteArray &request)
{
    // Any match is enough here: every silent entry gives the same result, so length does not
    // matter.
    for (const QByteArray &command : commands) {
        if (request.startsWith(command))
            return true;
    }
    return false;
}

} // namespace

VirtualController::VirtualController(QObject *parent) : QObject(parent)
{
    RegisterIdentityCommands(m_commands, *this);
    RegisterClockCommands(m_commands, *this);
    RegisterRecordCommands(m_commands, m_state);
    RegisterModuleCommands(m_commands, m_state);
    RegisterFlowCommands(m_commands, m_state);
    // The card store is made before its commands are registered, since those handlers are bound to
    // *m_cards.
    m_cards = std::make_shared<CardStore>();
    RegisterCardCommands(m_commands, *m_cards);
}

VirtualController::~VirtualController() = default;

std::optional<QByteArray> VirtualController::HandleRequest(const QByteArray &requestText)
{
    // In-process callers are logged with the transport "direct".
    return HandleRequest(requestText, "direct");
}

std::optional<QByteArray> VirtualController::HandleRequest(const QByteArray &requestText, const QByteArray &transport)
{
    // Shared, not built anew for every entry of the log.
    static const QByteArray kRequest = QByteArrayLiteral("request");
    static const QByteArray kReply = QByteArrayLiteral("reply");
    // The request is logged before it is answered, so a reply entry always follows its request; a
    // silent request leaves no reply entry.
    m_log.Record(kRequest, transport, requestText);
    const std::optional<QByteArray> reply = Answer(requestText);
    if (reply)
        m_log.Record(kReply, transport, *reply);
    // Emitted for every request, addressed to this controller or not, with an empty reply when
    // nothing was answered.
    emit RequestHandled(requestText, reply.value_or(QByteArray()));
    return reply;
}

std::optional<QByteArray> VirtualController::Answer(const QByteArray &requestText)
{
    // The address is the run of digits in front of the command letters:
    // four digits normally, two while a search probes.
    qsizetype digits = 0;
    // For "0001AB" there are 4 digits: address "0001", letters "AB", no data. At least two
    // characters must follow the digits.
    while (digits < requestText.size() && requestText[digits] >= '0' && requestText[digits] <= '9')
        ++digits;
    if ((digits != 4 && digits != 2) || requestText.size() < digits + 2)
        return std::nullopt;
    const QByteArray address = requestText.left(digits);
    const QByteArray letters = requestText.mid(digits, 2);
    const QByteArray data = requestText.mid(digits + 2);
    // Control bytes where the command letters belong are line noise, not a
    // command: a refusal echoing them (a 0x04, a NUL) would not be a frame.
    if (!IsPrintable(letters[0]) || !IsPrintable(letters[1]))
        return std::nullopt;

    const QByteArray &own = m_state.identity.address;
    bool addressed = false;
    // Four digits must equal the own address exactly, or be the broadcast address for a command
    // that answers it. Two digits are compared as numbers, so "01" matches the address "0001".
    if (digits == 4)
        addressed = address == own || (address == cmd::BroadcastAddress && AnswersBroadcast(letters, data));
    else
        addressed = address.toInt() == own.toInt() && AnswersSearchAddress(letters);
    if (!addressed)
        return std::nullopt;

    // A fault set for the command (letters and data together) decides first;
    // without any fault set, the usual case, that text is not even built.
    const auto faulted = [&]() -> std::optional<CommandResult> {
        // Returns early so that the command text is not built when no fault is set.
        if (m_silent.isEmpty() && m_refusals.isEmpty() && m_fixedReplies.isEmpty())
            return std::nullopt;
        const QByteArray command = letters + data;
        // Silence wins over a forced refusal, and a refusal over a fixed reply.
        if (IsFaulted(m_silent, command))
            return CommandResult::Silence();
        if (const auto forced = FindFault(m_refusals, command); forced != m_refusals.constEnd())
            return CommandResult::Refuse(forced.value());
        if (const auto fixed = FindFault(m_fixedReplies, command); fixed != m_fixedReplies.constEnd())
            return CommandResult::Reply(fixed.value());
        return std::nullopt;
    };
    // Faults apply whatever the letters are. Without one, only letters A to Z are dispatched, and
    // anything else gets the unknown-command refusal.
    CommandResult result = CommandResult::Refuse(kRefuseUnknownCommand);
    if (std::optional<CommandResult> fault = faulted()) {
        qCInfo(lcSimulator).noquote() << "fault set for" << ReadableBytes(letters + data) << "applied";
        result = std::move(*fault);
    }
    else if (IsCommandLetter(letters[0]) && IsCommandLetter(letters[1]))
        result = Dispatch(letters, data);

    switch (result.kind()) {
    case CommandResult::Kind::Silent:
        return std::nullopt;
    case CommandResult::Kind::Refuse:
        // The reply echoes the request's own address, so a broadcast or two-digit request is
        // answered with that address, not the controller's.
        return address + letters + kRefusalMark + result.refusalLetter();
    case CommandResult::Kind::Reply:
        break;
    }
    // The echo (address and letters) and the data, in one allocation.
    QByteArray reply;
    reply.reserve(address.size() + letters.size() + result.data().size());
    reply.append(address).append(letters).append(result.data());
    return reply;
}

CommandResult VirtualController::Dispatch(const QByteArray &letters, const QByteArray &data)
{
    // A system item may have a handler of its own ("AF72").
    if (letters == cmd::SystemItem && data.size() >= 2) {
        // Looks up the letters with the first two data characters; the handler gets the data after
        // them. Without such an entry the plain letters are looked up.
        if (const CommandHandler *item = m_commands.Find(letters + data.left(2)))
            return (*item)(data.mid(2));
    }
    if (const CommandHandler *handler = m_commands.Find(letters))
        return (*handler)(data);
    return CommandResult::Refuse(kRefuseUnknownCommand);
}

QDateTime VirtualController::Clock() const
{
    return QDateTime::currentDateTime().addSecs(m_state.clockOffsetSeconds);
}

QByteArray VirtualController::ClockText() const
{
    const qint64 second = QDateTime::currentSecsSinceEpoch() + m_state.clockOffsetSeconds;
    // A clock offset set by SetClock also changes `second`, so the cached text is rebuilt then
    // too.
    if (second != m_clockTextSecond) {
        m_clockText = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
        m_clockTextSecond = second;
    }
    return m_clockText;
}

void VirtualController::SetClock(const QDateTime &clock)
{
    // The offset is a whole number of seconds.
    m_state.clockOffsetSeconds = QDateTime::currentDateTime().secsTo(clock);
}

void VirtualController::FillRandomCards(int count, quint32 seed)
{
    m_cards->FillRandom(count, seed);
}

QJsonObject VirtualController::ToJson() const
{
    QJsonObject json = m_state.ToJson();
    json["cards"] = m_cards->ToJson();
    return json;
}

bool VirtualController::FromJson(const QJsonObject &json)
{
    // When the state is rejected the cards are left as they were; a document without "cards" keeps
    // the current cards.
    if (!m_state.FromJson(json))
        return false;
    if (json.contains("cards"))
        m_cards->FromJson(json.value("cards").toObject());
    return true;
}

bool VirtualController::SaveState(const QString &path, QString *error) const
{
    // QSaveFile replaces the target only on commit, so a failed save leaves the old file as it
    // was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(ToJson()).toJson(QJsonDocument::Indented));
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

bool VirtualController::LoadState(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Reports the parser's error for malformed JSON; a document that is not an object, or that the
    // state rejects, gets "not a controller state".
    if (!document.isObject() || !FromJson(document.object())) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a controller state");
        return false;
    }
    return true;
}

} // namespace doralix::sim
