#pragma once

#include <string_view>

// The texts the window core writes into the report: bytes with CR LF line breaks.
namespace quorvel::app::core {

// The report box's content when the window opens: the three joined, the last without a line break.
inline constexpr std::string_view kIntroduction[] = {
    "Click \"Start Check\" to begin checking Commandmenu.txt.\r\n\r\n",
    "To check a menu with a different filename, click File/Select Menu to Check\r\n\r\n",
    "If you do not understand an error description given by the Quorvel, click the Help menu above.",
};

// After a selection: this, the selected file's full path, then the hint.
inline constexpr std::string_view kNewMenuSelected = "New Menu file selected:\r\n";
inline constexpr std::string_view kNewMenuSelectedHint =
    "\r\n\r\nClick \"Start Check\" to begin checking this menu.";

// The top-level window whose appearance ends the program, and how often it is looked for.
inline constexpr std::string_view kGameWindowTitle = "Counter-Strike";
inline constexpr int kWatchIntervalMs = 1000;

} // namespace quorvel::app::core
