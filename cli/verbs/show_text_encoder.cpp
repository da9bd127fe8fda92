/*
 * Reads the stored language index from the settings store and returns whatever encoder
 * cards::ShowTextEncoder gives for it, possibly none.
 */
#include "cli/verbs/show_text_encoder.h"

#include "cards/core/card_writing.h"
#include "platform/settings_store.h"
#include "shell/settings/setting_names.h"

namespace doralix::cli {

std::optional<QStringEncoder> StoredShowTextEncoder()
{
    return cards::ShowTextEncoder(OpenSettingsStore()->value(setting::kLanguageIndex).toInt());
}

} // namespace doralix::cli
