#include "link/reply_guard.h"

#include <array>

namespace doralix {

namespace {
// Reads without arguments or effect that every controller answers: serial
// number, firmware version, the clock (two ways). Their replies carry nothing the fence
// needs; only their letters matter.
constexpr std::array<const char *, 4> kFenceCandidates{"AS", "DB", "AB", "QB"};
} // namespace

EchoSpan EchoOf(const QByteArray &request, int skipCount)
{
    const int skip = qBound(0, skipCount, int(request.size()));
    int address = 0;
    while (address < skip && request[address] >= '0' && request[address] <= '9')
        ++address;
    return {request.left(address), request.mid(address, skip - address)};
}

bool RepeatsEcho(const QByteArray &replyText, const EchoSpan &span)
{
    return replyText.mid(span.address.size(), span.echo.size()) == span.echo;
}

namespace {
// Two echoes clash when a reply could repeat both: one is the start of the
// other (an empty echo is repeated by every reply).
bool Clash(const QByteArray &a, const QByteArray &b)
{
    return a.startsWith(b) || b.startsWith(a);
}
} // namespace

bool LineGuard::ClashesWithOther(const QByteArray &text, const EchoSpan &request) const
{
    for (const Sent &sent : m_outstanding) {
        if (sent.text != text && Clash(sent.span.echo, request.echo))
            return true;
    }
    return false;
}

bool LineGuard::NeedsFence(const QByteArray &text, const EchoSpan &request) const
{
    return !m_silent && ClashesWithOther(text, request);
}

QByteArray LineGuard::FenceLettersFor(const EchoSpan &request) const
{
    for (const char *letters : kFenceCandidates) {
        const QByteArray candidate(letters);
        bool free = !Clash(candidate, request.echo);
        for (const Sent &sent : m_outstanding)
            free = free && !Clash(candidate, sent.span.echo);
        if (free)
            return candidate;
    }
    return {};
}

void LineGuard::Remember(const QByteArray &text, const EchoSpan &span, int copies)
{
    for (int i = 0; i < copies; ++i)
        m_outstanding.append({text, span});
    while (m_outstanding.size() > kMaxOutstanding)
        m_outstanding.removeFirst();
}

void LineGuard::NoReply(const QByteArray &text, const EchoSpan &request)
{
    Remember(text, request);
}

bool LineGuard::Answered(const QByteArray &text, const EchoSpan &request)
{
    m_silent = false;
    return !ClashesWithOther(text, request);
}

void LineGuard::Stray(const QByteArray &replyText)
{
    m_silent = false;
    for (qsizetype i = 0; i < m_outstanding.size(); ++i) {
        if (RepeatsEcho(replyText, m_outstanding[i].span)) {
            // Replies come in order: if it answers a later request, this
            // one's reply was lost and will not come either.
            m_outstanding.removeAt(i);
            return;
        }
    }
}

void LineGuard::FenceAnswered(const QByteArray &fenceText, const EchoSpan &fence, int copies)
{
    m_silent = false;
    m_outstanding.clear();
    // Which copy was answered is unknown; the later ones may still be.
    Remember(fenceText, fence, copies - 1);
}

void LineGuard::FenceExpired(const QByteArray &fenceText, const EchoSpan &fence, int copies)
{
    m_silent = true;
    Remember(fenceText, fence, copies);
}

void LineGuard::Reset()
{
    m_outstanding.clear();
    m_silent = false;
}

} // namespace doralix
