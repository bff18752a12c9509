#pragma once

#include <string_view>

// The texts the window writes into its report and its dialogs.
namespace quorvel::app::win32 {

inline constexpr std::string_view kIntroduction[] = {
    "Click \"Start Check\" to begin checking Commandmenu.txt.\r\n\r\n",
    "To check a menu with a different filename, click File/Select Menu to Check\r\n\r\n",
    "If you do not understand an error description given by the Quorvel, click the Help menu above.",
};
inline constexpr std::string_view kNewMenuSelected = "New Menu file selected:\r\n";
inline constexpr std::string_view kNewMenuHint = "\r\n\r\nClick \"Start Check\" to begin checking this menu.";
// The name box of Select Menu to Check starts with this.
inline constexpr std::wstring_view kInitialFileName = L"(all files)";
// The game's window, whose appearance ends the program.
inline constexpr std::string_view kGameWindowTitle = "Counter-Strike";

} // namespace quorvel::app::win32
