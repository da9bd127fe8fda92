#pragma once
// The search dialogs' Search, Cancel and Exit buttons while a search runs
// and after it: Cancel in Search's place during the search, Exit disabled.

class QPushButton;

namespace doralix {

void ShowSearchButtons(QPushButton *search, QPushButton *cancel, QPushButton *exit, bool searching);

} // namespace doralix
