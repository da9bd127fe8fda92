#pragma once
// The about tab's notes on the controller's factory defaults, one per
// interface language.

#include <QString>

namespace doralix::parameters {

// The note in `language` (0 English, 1 Traditional Chinese, 2 Simplified Chinese).
QString AboutNote(int language);

} // namespace doralix::parameters
