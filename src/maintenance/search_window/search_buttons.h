#pragma once
// The search dialogs' Search, Cancel and Exit buttons while a search runs
// and after it: Cancel in Search's place during the search, Exit disabled.

class QPushButton;
class QWidget;

namespace doralix {

// Creates btnSearch, btnCancel (hidden) and btnExit on `parent`.
void NewSearchButtons(QWidget *parent, QPushButton *&search, QPushButton *&cancel, QPushButton *&exit);

void ShowSearchButtons(QPushButton *search, QPushButton *cancel, QPushButton *exit, bool searching);

// Their captions in the current language.
void CaptionSearchButtons(QPushButton *search, QPushButton *cancel, QPushButton *exit);

} // namespace doralix
