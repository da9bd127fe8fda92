/*
 * Lists every verb the command line offers, building each Verb from its factory function on every
 * call.
 */
#include "cli/verbs/verbs.h"

namespace doralix::cli {

QList<Verb> AllVerbs()
{
    return {IdentifyVerb(), ClockVerb(), SendVerb(), LoopTestVerb(), BackupVerb(), RestoreVerb(), DiffVerb(), CardsVerb(), DeskReaderVerb(), SearchVerb()};
}

} // namespace doralix::cli
