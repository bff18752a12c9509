#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace quorvel::app {

// The program's own help page: installed beside the executable as ../share/quorvel/readme.html, or, when
// the program runs from its build folder, the one in the source tree. Empty when neither exists.
QString InstalledHelpPage();
// Where it is looked for, in that order.
QStringList HelpPagePlaces();

// The page Help opens from the current folder, as bytes: the menu pack's readme.html there, else the
// program's own.
std::string HelpPageForCurrentFolder();

} // namespace quorvel::app
