// The virtual controller's request handling against arbitrary requests: the
// input's lines are request texts handed to the controller directly, and
// the whole input also arrives as raw bytes through the request scanner, as
// on a transport. Every request is answered or left silent without a crash,
// and every answer is a well-formed reply frame: it echoes the request's
// address and command letters, fits the frame buffer, and the reply scanner
// reads back exactly its data (or the refusal it carries).

#include "fuzz/fuzz_support.h"
#include "link/frame_codec.h"
#include "sim/virtual_controller.h"

#include <QJsonObject>

using namespace doralix;

namespace {

// Address digits and command letters in front of a request's data: what a
// reply echoes and what the link skips.
qsizetype EchoLength(const QByteArray &request)
{
    qsizetype digits = 0;
    while (digits < request.size() && request[digits] >= '0' && request[digits] <= '9')
        ++digits;
    return digits + 2;
}

void CheckReply(const QByteArray &request, const QByteArray &reply)
{
    const qsizetype echo = EchoLength(request);
    FUZZ_CHECK(reply.size() >= echo && reply.startsWith(request.left(echo)));
    const QByteArray frame = EncodeReply(reply);
    FUZZ_CHECK(frame.size() < kFrameBufferSize);

    ReplyScanner scanner;
    scanner.Reset(int(echo));
    const TransactionResult outcome = scanner.FeedAll(frame);
    const QByteArray data = reply.mid(echo);
    if (data.size() == 2 && data[0] == kRefusalMark) {
        FUZZ_CHECK(IsRefusal(outcome));
        FUZZ_CHECK(outcome - kFirstRefusal == data[1] - 'A');
        return;
    }
    FUZZ_CHECK(outcome == kGoodReply);
    FUZZ_CHECK(scanner.ReplyData() == data);
    // What a controller answers is printable text.
    for (char c : data)
        FUZZ_CHECK(c >= 0x20 && c <= 0x7E);
}

void Handle(sim::VirtualController &controller, const QByteArray &request)
{
    if (const std::optional<QByteArray> reply = controller.HandleRequest(request))
        CheckReply(request, *reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(bytes), qsizetype(size));
    // One controller for the whole run (building its card table takes
    // longer than most inputs), put back to its first state before each input.
    static sim::VirtualController controller;
    static const QJsonObject firstState = controller.ToJson();
    FUZZ_CHECK(controller.FromJson(firstState));
    controller.ClearLog();
    for (const QByteArray &line : input.split('\n'))
        Handle(controller, line);

    RequestScanner requests;
    QByteArray text;
    for (char c : input) {
        if (requests.Feed(c, text))
            Handle(controller, text);
    }
    return 0;
}
