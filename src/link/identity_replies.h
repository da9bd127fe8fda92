#pragma once
// What the controller's identity replies must carry to be taken: the serial
// number (AS) and the firmware version (DB). The identification and every
// later read of the controller's identity apply the same rule.

namespace doralix {

inline constexpr int kSerialNumberMinLength = 8; // a shorter serial-number reply is refused
inline constexpr int kVersionMinLength = 8;      // a shorter version reply is refused

} // namespace doralix
