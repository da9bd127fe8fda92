#pragma once
// The character tests the card records and the replies carrying cards share:
// decimal and hexadecimal digits, one character or a whole text, and a text
// of decimal digits as a number.

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <optional>

namespace doralix::cards {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

inline bool AllDigits(QByteArrayView text) { return std::all_of(text.begin(), text.end(), IsDigit); }
inline bool AllHexDigits(QByteArrayView text) { return std::all_of(text.begin(), text.end(), IsHexDigit); }

// A text of decimal digits only (no sign, no blank) as a number; nullopt for
// anything else and for a number beyond int.
inline std::optional<int> DigitsValue(const QString &text)
{
    const auto isDigit = [](QChar c) { return c.unicode() < 0x80 && IsDigit(char(c.unicode())); };
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), isDigit))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace doralix::cards
