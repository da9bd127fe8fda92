#include "cli/verbs/verbs.h"

namespace doralix::cli {

QList<Verb> AllVerbs()
{
    return {SendVerb(), LoopTestVerb()};
}

} // namespace doralix::cli
