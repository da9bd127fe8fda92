#pragma once
// One card as the card window, the card file and the controller see it. Every
// field is text, exactly as the grid shows it; the wire and file codecs give
// each field its fixed form.

#include <QString>

namespace doralix::cards {

struct CardRecord
{
    QString cardNo;   // the card's slot in the controller, 1 and up
    QString cardId;   // hexadecimal card code, 16 characters on the wire
    QString appNo;    // two decimal digits
    QString type;     // one decimal digit
    QString pin;      // four characters, digits or "X" ("XXXX": no PIN)
    QString apb;      // 0 or 1
    QString showText; // free text, 16 characters on the wire

    friend bool operator==(const CardRecord &, const CardRecord &) = default;
};

// The ID the controller reports for an empty slot.
inline constexpr char kEmptyCardId[] = "0000000000000000";
inline constexpr int kCardIdLength = 16;
inline constexpr int kPinLength = 4;
inline constexpr int kShowTextLength = 16;
inline constexpr char kNoPin[] = "XXXX";

// Card numbers the controller and the presence map know.
inline constexpr int kFirstCardNo = 1;
inline constexpr int kMaxCards = 100000;
// The widest card number a command carries: seven digits.
inline constexpr int kLongCardNoWidth = 7;
inline constexpr int kLargestWireCardNo = 9999999;

} // namespace doralix::cards
