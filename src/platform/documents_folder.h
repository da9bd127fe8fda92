#pragma once
// The folder where file and folder boxes start when the user has chosen
// nothing yet: a "Doralix" folder in the user's documents folder. Never the
// program's own folder, which may be a build folder or one the user cannot
// write to.

#include <QString>

namespace doralix {

// That folder in the platform's notation, ending with a separator. It is
// created (with its parents) when missing, so a chooser can open in it;
// creation errors are ignored.
QString DocumentsFolder();

} // namespace doralix
