/*
 * Adds the card-related options of doralix-sim and, once the controller and its transports exist,
 * starts what they ask for: a virtual desk reader on a pseudo-terminal that presents cards, and a
 * timer that holds cards at the controller's reader during enrolment. StartCardProgramOptions
 * parses and checks all option values before it creates anything. Created objects are parented to
 * context.owner so they live as long as the program. One interval option paces both the desk
 * reader and the controller's reader.
 */
#include "sim/cards/card_program_options.h"

#include "sim/cards/card_store.h"
#include "sim/desk_reader/desk_reader_port.h"
#include "sim/virtual_controller.h"

#include <QCommandLineParser>
#include <QTimer>

#include <memory>

namespace doralix::sim {

namespace {

constexpr char kDeskReader[] = "desk-reader";
constexpr char kDeskFamily[] = "desk-family";
constexpr char kPresentCards[] = "present-cards";
constexpr char kPresentInterval[] = "present-interval";
constexpr char kReaderCards[] = "reader-cards";
constexpr int kDefaultIntervalMs = 1000;

// Hexadecimal card IDs separated by commas; false when one is not a card ID.
bool ReadCardIds(const QString &text, QList<QByteArray> &ids)
{
    // Empty pieces are skipped, so an unset option gives an empty list and "A1,,B2" gives two IDs.
    // Surrounding spaces are trimmed away.
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QByteArray id = part.trimmed().toLatin1();
        if (!ParseCardId(id))
            return false;
        // Kept as the text given, once ParseCardId has accepted it.
        ids.append(id);
    }
    return true;
}

// Holds the next card at the controller's reader on every tick that finds
// an enrolment running.
void StartReaderCards(CardStore &store, const QList<QByteArray> &ids, int intervalMs, QObject *owner)
{
    auto *timer = new QTimer(owner);
    // Shared so that every tick of the timer takes from the same list, which lives as long as the
    // lambda holding it.
    auto waiting = std::make_shared<QList<QByteArray>>(ids);
    QObject::connect(timer, &QTimer::timeout, timer, [&store, waiting, timer] {
        // A tick with no enrolment running keeps the card for a later tick, so each card is used
        // up by one enrolment. With IDs A1,B2 and 1000 ms, A1 goes to the first tick that finds an
        // enrolment, B2 to the next such tick, and then the timer stops.
        if (store.Enrolling() && !waiting->isEmpty())
            store.PresentCard(waiting->takeFirst());
        if (waiting->isEmpty())
            timer->stop();
    });
    // A QTimer first fires one interval after start, so the first reader card arrives no sooner
    // than intervalMs.
    timer->start(intervalMs);
}

} // namespace

void AddCardProgramOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {kDeskReader, "Run a virtual desk card reader on a pseudo-terminal; LINK becomes a symbolic link to its serial side.", "LINK"},
        {kDeskFamily, "The desk reader family whose probe the reader answers: A, H or K (default A).", "A|H|K"},
        {kPresentCards, "Cards (hexadecimal IDs) presented to the desk reader: the first at once, then one per interval; "
                        "each is returned to one poll.", "ID,ID,..."},
        {kPresentInterval, "Milliseconds between presented cards (default 1000).", "MS"},
        {kReaderCards, "Cards (hexadecimal IDs) held at the controller's own reader, one per interval, while an "
                       "enrolment runs.", "ID,ID,..."},
    });
}

bool StartCardProgramOptions(const QCommandLineParser &parser, ProgramContext &context, QStringList &readyParts, QString &error)
{
    const auto fail = [&error](const QString &why) {
        error = why;
        return false;
    };
    int intervalMs = kDefaultIntervalMs;
    if (parser.isSet(kPresentInterval)) {
        bool ok = false;
        intervalMs = parser.value(kPresentInterval).toInt(&ok);
        // Zero, negative or non-numeric text is refused; the value paces both the desk reader and
        // the reader cards.
        if (!ok || intervalMs < 1)
            return fail(QStringLiteral("--present-interval: a number of milliseconds (1 or more) expected"));
    }
    char family = 'A';
    if (parser.isSet(kDeskFamily)) {
        const auto parsed = DeskReader::ParseFamily(parser.value(kDeskFamily));
        if (!parsed)
            return fail(QStringLiteral("--desk-family: A, H or K expected"));
        family = *parsed;
    }
    QList<QByteArray> deskCards;
    // An unset option reads as empty text and gives an empty list, which is accepted.
    if (!ReadCardIds(parser.value(kPresentCards), deskCards))
        return fail(QStringLiteral("--present-cards: hexadecimal card IDs of 1 to 16 characters expected"));
    QList<QByteArray> readerCards;
    if (!ReadCardIds(parser.value(kReaderCards), readerCards))
        return fail(QStringLiteral("--reader-cards: hexadecimal card IDs of 1 to 16 characters expected"));

    if (parser.isSet(kDeskReader)) {
        auto *port = new DeskReaderPort(family, context.owner);
        QString why;
        if (!port->Open(parser.value(kDeskReader), &why))
            return fail(QStringLiteral("--desk-reader %1: %2").arg(parser.value(kDeskReader), why));
        port->PresentCards(deskCards, intervalMs);
        readyParts << QString::fromLatin1(kDeskReader) << port->LinkPath();
    } else if (!deskCards.isEmpty()) {
        return fail(QStringLiteral("--present-cards needs --desk-reader"));
    }

    if (!readerCards.isEmpty()) {
        // Cards() can return null, and reader cards need the card store's enrolment state.
        CardStore *store = context.controller.Cards();
        if (!store)
            return fail(QStringLiteral("--reader-cards: this build has no card database"));
        StartReaderCards(*store, readerCards, intervalMs, context.owner);
    }
    return true;
}

} // namespace doralix::sim
