#pragma once
// The virtual controller's dispatch table: which handler answers which
// command. Every command group plugs its handlers in here, so the controller
// core never needs to know the groups that live in other folders (cards).

#include <QByteArray>
#include <QHash>

#include <functional>

namespace doralix::sim {

// Refusal letters the virtual controller answers with (after 0x0E).
inline constexpr char kRefuseUnknownCommand = 'A';
inline constexpr char kRefuseMalformed = 'B';     // wrong length, wrong characters
inline constexpr char kRefuseOutOfRange = 'C';    // record number or value outside its range
inline constexpr char kRefuseNotPossible = 'D';   // well-formed but not possible in this state

// What a handler does with one request: answer with reply data (placed after
// the echoed address and command letters), refuse with 0x0E + letter, or stay
// silent (no reply frame at all).
class CommandResult
{
public:
    enum class Kind { Reply, Refuse, Silent };

    static CommandResult Reply(QByteArray data = {}) { return CommandResult(Kind::Reply, std::move(data), 0); }
    static CommandResult Refuse(char letter) { return CommandResult(Kind::Refuse, {}, letter); }
    static CommandResult Silence() { return CommandResult(Kind::Silent, {}, 0); }

    Kind kind() const { return m_kind; }
    const QByteArray &data() const { return m_data; }
    char refusalLetter() const { return m_letter; }

private:
    CommandResult(Kind kind, QByteArray data, char letter) : m_kind(kind), m_data(std::move(data)), m_letter(letter) {}
    Kind m_kind;
    QByteArray m_data;
    char m_letter;
};

// A handler receives the request data after the address and the two command
// letters (for "0001HB00000012" it gets "00000012").
using CommandHandler = std::function<CommandResult(const QByteArray &requestData)>;

// Maps command keys to handlers. A key is the two command letters ("HB").
// System items are one command ("AF") with many records; a handler registered
// under "AF" followed by the two-digit item number ("AF72") takes that item
// over from the controller's own system-item table and receives the data after
// the item number.
class CommandTable
{
public:
    // Registers (or replaces) the handler of `key`.
    void Register(const QByteArray &key, CommandHandler handler) { m_handlers.insert(key, std::move(handler)); }
    // The handler of `key`, or nullptr.
    const CommandHandler *Find(const QByteArray &key) const
    {
        const auto it = m_handlers.constFind(key);
        return it == m_handlers.constEnd() ? nullptr : &it.value();
    }
    bool Contains(const QByteArray &key) const { return m_handlers.contains(key); }
    QList<QByteArray> Keys() const { return m_handlers.keys(); }

private:
    QHash<QByteArray, CommandHandler> m_handlers;
};

// Contract with the card folder (sim/cards/), which provides, in namespace
// doralix::sim:
//   sim/cards/card_store.h     class CardStore with
//                                QJsonObject ToJson() const;
//                                void FromJson(const QJsonObject &);
//                                void FillRandom(int count, quint32 seed);
//                                void PresentCard(const QByteArray &cardId);   // enrolment
//   sim/cards/card_commands.h  void RegisterCardCommands(CommandTable &table, CardStore &cards);
//                              (HB, HA, HP, HQ, HK, HM, HN, HJ and "AF72")
// The controller owns one CardStore, registers the card commands once both
// headers exist, and saves the store under the key "cards" of its state file.
// Program options of the card folder: see sim/app/program_extensions.h.

} // namespace doralix::sim
