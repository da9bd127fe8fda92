#include "cli/verbs/verbs.h"

namespace doralix::cli {

QList<Verb> AllVerbs()
{
    return {SendVerb(), LoopTestVerb(), BackupVerb(), RestoreVerb(), CardsVerb()};
}

} // namespace doralix::cli
