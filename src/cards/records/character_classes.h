#pragma once
// The character tests the card records and the replies carrying cards share:
// decimal and hexadecimal digits, one character or a whole text.

#include <QByteArrayView>
#include <algorithm>

namespace doralix::cards {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

inline bool AllDigits(QByteArrayView text) { return std::all_of(text.begin(), text.end(), IsDigit); }
inline bool AllHexDigits(QByteArrayView text) { return std::all_of(text.begin(), text.end(), IsHexDigit); }

} // namespace doralix::cards
