#pragma once
// Keeps every reply with the request it answers.
//
// The protocol carries no request number: a controller answers each request
// once, in the order it received them, and its reply repeats only the
// address and the command letters. A reply that arrives after its exchange
// gave up (a slow network, a busy serial converter) would otherwise be read
// as the answer to the next request, and a card read would shift every card
// by one. So the link remembers every request that went unanswered, drops
// any reply that repeats such a request's letters instead of the current
// one's, and never sends a request whose reply could be confused with an
// outstanding one: it first sends a fence, a harmless read with other
// letters, and waits for the fence's own reply, which shows that the
// controller has answered (or lost) all that came before it. A retry of the
// very same request needs no fence: whichever copy is answered, the answer
// is the same.

#include <QByteArray>
#include <QList>

namespace doralix {

// The part of a request text that its reply repeats: the address (the
// request's leading digits) and the echo letters after it, up to the skip
// count the caller gave.
struct EchoSpan
{
    QByteArray address;
    QByteArray echo;
};
EchoSpan EchoOf(const QByteArray &request, int skipCount);

// True when a reply text (the whole text: address, echo, data) repeats the
// echo of `span` at the place the request had it.
bool RepeatsEcho(const QByteArray &replyText, const EchoSpan &span);

// The requests that went unanswered and whose replies may still arrive,
// and what the link may therefore send and accept.
class LineGuard
{
public:
    // Whether a fence must go out before `request` (text and echo).
    bool NeedsFence(const QByteArray &text, const EchoSpan &request) const;
    // Fence letters that clash neither with `request` nor with any
    // outstanding request; empty when every candidate is in use.
    QByteArray FenceLettersFor(const EchoSpan &request) const;

    // The request got no reply in time; its reply may still come.
    void NoReply(const QByteArray &text, const EchoSpan &request);
    // A reply repeating the request's echo arrived. Returns whether it may be
    // taken as the request's answer: not when an outstanding request with
    // other text could have produced it (only possible after a silence).
    bool Answered(const QByteArray &text, const EchoSpan &request);
    // A frame with a wrong checksum arrived: the controller is talking.
    void Corrupted() { m_silent = false; }
    // A reply that is not the current request's: the earliest outstanding
    // request it repeats the echo of has been answered.
    void Stray(const QByteArray &replyText);
    // `copies` fences went out and one of them was answered: every request
    // sent before them has been answered or lost.
    void FenceAnswered(const QByteArray &fenceText, const EchoSpan &fence, int copies);
    // No fence was answered in time: the controller is taken as silent, and
    // further requests go out without fences until it answers again.
    void FenceExpired(const QByteArray &fenceText, const EchoSpan &fence, int copies);
    // A new connection: nothing sent before can arrive on it.
    void Reset();

    bool Silent() const { return m_silent; }
    int Outstanding() const { return int(m_outstanding.size()); }

    // At most this many unanswered requests are remembered; older ones are
    // long lost.
    static constexpr int kMaxOutstanding = 256;

private:
    struct Sent
    {
        QByteArray text;
        EchoSpan span;
    };
    void Remember(const QByteArray &text, const EchoSpan &span, int copies = 1);
    // An outstanding request with other text whose reply could look like `request`'s.
    bool ClashesWithOther(const QByteArray &text, const EchoSpan &request) const;

    QList<Sent> m_outstanding; // oldest first
    bool m_silent = false;
};

} // namespace doralix
