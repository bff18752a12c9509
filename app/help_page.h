#pragma once

#include <QDir>
#include <QString>

namespace quorvel::app {

// The program's own help page: installed beside the executable as ../share/quorvel/readme.html, or, when
// the program runs from its build folder, the one in the source tree. Empty when neither exists.
QString InstalledHelpPage();

// The page Help opens from `folder`: a menu pack's readme.html when the folder has one, otherwise the
// program's own help page (a pack without a readme must not leave the user with an error).
QString HelpPageFor(const QDir& folder);

} // namespace quorvel::app
