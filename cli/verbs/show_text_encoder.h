#pragma once
// The code page doralix-cli sends show texts in: that of the language the
// program last ran in, as the card window sends them.

#include <QStringEncoder>
#include <optional>

namespace doralix::cli {

std::optional<QStringEncoder> StoredShowTextEncoder();

} // namespace doralix::cli
