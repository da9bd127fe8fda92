#pragma once
// One function per verb; AllVerbs() lists them.

#include "cli/cli_context.h"

namespace doralix::cli {

Verb SendVerb();
Verb LoopTestVerb();

} // namespace doralix::cli
