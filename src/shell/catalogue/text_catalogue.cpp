/*
 * Serves catalogue entries by number in one of three languages. The compiled-in file is loaded
 * once, on the first lookup. If the resource is missing or fails to parse, the catalogue stays
 * empty for the whole run and every lookup gives an empty text. The current language is a
 * file-level index: SetLanguageIndex only changes it, while SelectLanguage also stores it and
 * signals LanguageNotifier.
 */
#include "shell/catalogue/text_catalogue.h"

#include "platform/clock.h"
#include "platform/log_categories.h"
#include "shell/catalogue/catalogue_file.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QFile>
#include <QLocale>

// The data file is compiled into this static library; its registration has to
// be pulled in by name, from outside any namespace.
static void RegisterCatalogueResource()
{
    Q_INIT_RESOURCE(text_catalogue);
}

namespace doralix {

namespace {

constexpr char kCatalogueResource[] = ":/catalogue/text_catalogue.tsv";

QList<CatalogueRow> LoadCatalogue()
{
    // The resource is registered before the file is opened, so its path resolves even when nothing
    // else has loaded this library's resources.
    RegisterCatalogueResource();
    QFile file(QString::fromLatin1(kCatalogueResource));
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcShell) << "text catalogue missing:" << file.errorString();
        return {};
    }
    QString error;
    // A file with a row count other than kCatalogueSize is rejected as a whole; no part of it is
    // used.
    std::optional<QList<CatalogueRow>> rows = ParseCatalogueFile(file.readAll(), kCatalogueSize, &error);
    if (!rows) {
        qCCritical(lcShell) << "text catalogue unusable:" << error;
        return {};
    }
    return *rows;
}

const QList<CatalogueRow> &Catalogue()
{
    // A function-local static is built once, with thread-safe initialisation, and a failed load is
    // not retried.
    static const QList<CatalogueRow> rows = LoadCatalogue();
    return rows;
}

int g_languageIndex = kEnglish;

} // namespace

int NormalisedLanguageIndex(int index)
{
    // Examples: 2 stays 2, while 3 and -1 both give 0.
    return index >= 0 && index < kLanguageCount ? index : kEnglish;
}

int LanguageForLocale(const QLocale &locale)
{
    if (locale.language() != QLocale::Chinese)
        return kEnglish;
    // Other Chinese territories, such as Singapore, get English.
    switch (locale.territory()) {
    case QLocale::China:
        return kSimplifiedChinese;
    case QLocale::Taiwan:
    case QLocale::HongKong:
        return kTraditionalChinese;
    default:
        return kEnglish;
    }
}

int LanguageIndex()
{
    return g_languageIndex;
}

void SetLanguageIndex(int index)
{
    g_languageIndex = NormalisedLanguageIndex(index);
}

void SelectLanguage(int index)
{
    PumpEvents();
    const int language = NormalisedLanguageIndex(index);
    // The language is stored, then made current, then announced, so slots that call Text during
    // LanguageChanged already see the new language.
    WriteIntegerSetting(setting::kLanguageIndex, language);
    g_languageIndex = language;
    emit LanguageNotifier::Instance().LanguageChanged(language);
}

QString Text(TextId id)
{
    return Text(id, g_languageIndex);
}

QString CurrentText(TextId id)
{
    return Text(id);
}

QString EnglishText(TextId id)
{
    return Text(id, kEnglish);
}

QString TextWithColon(TextId id)
{
    return Text(id) + u':';
}

QString Text(TextId id, int language)
{
    const QList<CatalogueRow> &rows = Catalogue();
    if (id < 0 || id >= rows.size())
        return {};
    // The language is normalised here as well, so an out-of-range language reads English.
    return rows.at(id).at(NormalisedLanguageIndex(language));
}

LanguageNotifier &LanguageNotifier::Instance()
{
    static LanguageNotifier notifier;
    return notifier;
}

} // namespace doralix
