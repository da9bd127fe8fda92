#pragma once
// The font each interface language is shown in.

#include <QFont>

class QWidget;

namespace doralix {

// The font of a language: the classic face where installed, else the closest
// installed face that has the script (a CJK face for Chinese).
QFont LanguageFont(int language);
// Gives a whole window the current language's font.
void ApplyLanguageFont(QWidget *window);

} // namespace doralix
