#pragma once
// One function per verb; AllVerbs() lists them.

#include "cli/cli_context.h"

namespace doralix::cli {

Verb SendVerb();
Verb LoopTestVerb();
Verb CardsVerb();
Verb BackupVerb(); Verb RestoreVerb(); Verb DiffVerb();
Verb IdentifyVerb();
Verb ClockVerb();
Verb DeskReaderVerb();
Verb SearchVerb();

} // namespace doralix::cli
