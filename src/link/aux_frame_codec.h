#pragma once
// Frames of the auxiliary serial channel (the desk card reader): a request is
// TAB, text, XOR checksum as two hexadecimal characters, CR; a reply is LF,
// text, checksum, CR. Pure byte handling, shared by the channel, the virtual
// desk reader and the tests.

#include "link/frame_scanner.h"
#include "link/transaction_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace doralix {

inline constexpr char kAuxRequestStart = 0x09;
inline constexpr char kAuxReplyStart = 0x0A;
inline constexpr char kAuxTerminator = 0x0D;
inline constexpr int kAuxBufferSize = 2048;

// Exclusive OR of every byte.
std::uint8_t AuxChecksum(QByteArrayView bytes);

// TAB, text, checksum of TAB and text, CR.
QByteArray EncodeAuxRequest(const QByteArray &text);
// LF, text, checksum of LF and text, CR (what a desk reader sends).
QByteArray EncodeAuxReply(const QByteArray &text);

// The desk reader's reply frame: LF, text, two checksum characters (XOR of
// LF and text), CR.
extern const FrameFormat kAuxReplyFormat;

// Finds a desk reader's reply frame in the bytes received from it, fed one
// at a time: bytes before a LF are ignored, a LF starts a new reply, a CR
// ends it (a reply shorter than LF, checksum and CR is a checksum error).
class AuxReplyScanner : public FrameScanner
{
public:
    AuxReplyScanner() : FrameScanner(kAuxReplyFormat) {}
};

// The desk reader's side: request frames TAB text checksum CR.
extern const FrameFormat kAuxRequestFormat;
class AuxRequestScanner : public RequestFrameScanner
{
public:
    AuxRequestScanner() : RequestFrameScanner(kAuxRequestFormat) {}
};

} // namespace doralix
