#pragma once
// What the main window's edits accept: digits only (addresses, ports, loop
// counts) or digits and dots (IP addresses).

class QLineEdit;

namespace doralix {

void AcceptDigitsOnly(QLineEdit *edit);
void AcceptIpCharacters(QLineEdit *edit);

} // namespace doralix
