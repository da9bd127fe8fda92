#pragma once
// The three-language text catalogue: every text the interface shows in more
// than one language, looked up by entry number in the current language.

#include "shell/catalogue/text_id.h"

#include <QObject>
#include <QString>

class QLocale;

namespace doralix {

inline constexpr int kCatalogueSize = 592;

enum Language { kEnglish = 0, kTraditionalChinese = 1, kSimplifiedChinese = 2 };
inline constexpr int kLanguageCount = 3;

// A language index as used: 0..2 as they are, anything else 0 (English).
int NormalisedLanguageIndex(int index);
// The interface language that suits a locale: Simplified Chinese for Chinese
// as used in mainland China, Traditional Chinese for Taiwan and Hong Kong,
// English for everything else.
int LanguageForLocale(const QLocale &locale);

// The language in use (0 English, 1 Traditional Chinese, 2 Simplified Chinese).
int LanguageIndex();
// Switches the language (an index outside 0..2 counts as 0), stores it in the
// settings as LanguageIndex and announces the change.
void SelectLanguage(int index);
// Sets the language without storing it (start-up reads it from the settings).
void SetLanguageIndex(int index);

// Entry `id` in the current language / in `language`; empty for an unknown id.
QString Text(TextId id);
QString Text(TextId id, int language);
// The same as plain functions, for code that is handed the lookup (a
// TextLookup): the current language, and English as doralix-cli prints.
QString CurrentText(TextId id);
QString EnglishText(TextId id);
// Entry `id` in the current language with a colon after it, as a label
// before a box reads.
QString TextWithColon(TextId id);

// Announces language changes to every open window.
class LanguageNotifier : public QObject
{
    Q_OBJECT
public:
    static LanguageNotifier &Instance();
signals:
    void LanguageChanged(int index);
};

} // namespace doralix
