/*
 * Picks a font family for each interface language. It takes the first name from a preference list
 * that the font database reports for the language's writing system, and falls back in stages when
 * none matches. The family gets a fixed 10-point plain style. ApplyLanguageFont puts the current
 * language's font on a window and forces black text in the active and inactive colour groups.
 * Language numbers pass through NormalisedLanguageIndex before a family is chosen.
 */
#include "shell/fonts/language_font.h"

#include "shell/catalogue/text_catalogue.h"

#include <QFontDatabase>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace doralix {

namespace {

// Every language gets the same size; only the family varies.
inline constexpr int kLanguageFontPointSize = 10;

// Per language: the classic face first (under its Latin and its own name),
// then faces with the same script that are common on Windows, macOS and
// Linux, best match first.
struct FontChoice
{
    QFontDatabase::WritingSystem script;
    QStringList preferred;
};

// Languages other than the two Chinese ones, English among them, fall to the Latin list.
FontChoice ChoiceFor(int language)
{
    switch (language) {
    case kTraditionalChinese:
        return {QFontDatabase::TraditionalChinese,
                {QStringLiteral("MingLiU"), QStringLiteral("細明體"), QStringLiteral("PMingLiU"),
                 QStringLiteral("新細明體"), QStringLiteral("Microsoft JhengHei"), QStringLiteral("PingFang TC"),
                 QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans TC"), QStringLiteral("Noto Serif CJK TC"),
                 QStringLiteral("AR PL UMing TW"), QStringLiteral("WenQuanYi Zen Hei"),
                 QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback")}};
    case kSimplifiedChinese:
        return {QFontDatabase::SimplifiedChinese,
                {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                 QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"), QStringLiteral("Noto Sans CJK SC"),
                 QStringLiteral("Noto Sans SC"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                 QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei"),
                 QStringLiteral("Droid Sans Fallback")}};
    default:
        return {QFontDatabase::Latin, {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")}};
    }
}

// Preference order wins over installed order: the first preferred name found anywhere in
// `installed` is returned in the database's own spelling. The result is empty when none match.
QString FirstInstalled(const QStringList &preferred, const QStringList &installed)
{
    for (const QString &name : preferred) {
        for (const QString &family : installed) {
            if (family.compare(name, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return {};
}

QString FamilyFor(int language)
{
    const FontChoice choice = ChoiceFor(language);
    // Only families that support the script are candidates, so a preferred name installed without
    // that script is skipped.
    const QStringList installed = QFontDatabase::families(choice.script);
    QString family = FirstInstalled(choice.preferred, installed);
    if (!family.isEmpty())
        return family;

    const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // With no preferred face, English always takes the system face; other languages take it only
    // if it covers their script.
    if (language == kEnglish || installed.contains(systemFamily, Qt::CaseInsensitive))
        return systemFamily;
    for (const QString &candidate : installed) {
        if (!QFontDatabase::isPrivateFamily(candidate))
            return candidate; // any face that has the script beats boxes
    }
    // Reached when no public face has the script: the system face is the last resort.
    return systemFamily;
}

} // namespace

QFont LanguageFont(int language)
{
    // The font is built from the family only; size and every style flag are then set explicitly,
    // so the result is plain 10-point.
    QFont font(FamilyFor(NormalisedLanguageIndex(language)));
    font.setPointSize(kLanguageFontPointSize);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void ApplyLanguageFont(QWidget *window)
{
    if (!window)
        return;
    window->setFont(LanguageFont(LanguageIndex()));
    // Black text for controls that can be used; the disabled group keeps the
    // style's greyed colours, so a control that does nothing looks like it.
    QPalette palette = window->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, Qt::black);
    }
    window->setPalette(palette);
}

} // namespace doralix
