#pragma once
// The number of a text catalogue entry; the named entries are in text_entries.h.

namespace doralix {

using TextId = int;

} // namespace doralix
