#pragma once
// Bytes from the line written for people: as readable text for the trace and
// as a hex dump with that text beside it for the debug log. Neither lets a
// control byte through, so a reply can never upset a terminal or a log file.

#include <QByteArray>
#include <QString>

namespace doralix {

// Printable ASCII as it is, every other byte as <hh> (the frame's control
// bytes <03> <04> <0D>, refusal marks, ...).
QString ReadableBytes(const QByteArray &bytes);

// "03 30 30 30 31 41 53 04 ... | <03>0001AS<04>...": every byte in hex, then
// ReadableBytes; "-" for no bytes.
QString FrameDump(const QByteArray &bytes);

} // namespace doralix
