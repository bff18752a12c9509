#pragma once

#include "res/resource.h"

#include <array>
#include <string_view>

// The two dialog templates and the menu bar. Positions and sizes are dialog units of the dialog font:
// a quarter of its average character width across, an eighth of its height down.
namespace quorvel::res {

struct DialogRect {
    int x, y, cx, cy;
};

struct MenuItem {
    std::string_view menu;
    std::string_view item;
    int command;
    std::string_view commandName;
};

namespace main_dialog {

inline constexpr std::string_view kCaption = "Quorvel 1.0 - By Tobbin";
inline constexpr int kClientWidth = 413;
inline constexpr int kClientHeight = 243;

inline constexpr DialogRect kStartCheck{7, 220, 53, 16};
inline constexpr DialogRect kReport{7, 5, 399, 182};
inline constexpr DialogRect kOpenInNotepad{70, 220, 86, 16};
inline constexpr DialogRect kMenuPreview{161, 220, 55, 16}; // in the free space before the tip
inline constexpr DialogRect kLink{7, 190, 399, 8};
inline constexpr DialogRect kTip{224, 208, 182, 25};
inline constexpr DialogRect kTipFrame{219, 202, 187, 34};

inline constexpr std::string_view kStartCheckText = "Start Check";
inline constexpr std::string_view kOpenInNotepadText = "Open Menu in Notepad";
inline constexpr std::string_view kMenuPreviewText = "Menu Preview";
inline constexpr std::string_view kTipText =
    "TIP: Errors are listed with line numbers. When you open the menu in Notepad, press Ctrl-G. "
    "Then type in the line number. That takes you directly to the error.";

// The report box's tab stops: the edit control's default of 32 dialog units.
inline constexpr int kReportTabStop = 32;

} // namespace main_dialog

// The menu bar, in order: three menus, no separators, no mnemonics (the window adds Encoding before Help).
inline constexpr std::array<MenuItem, 8> kMainMenu{{
    {"File", "Start Check", ID_FILE_STARTCHECK, "ID_FILE_STARTCHECK"},
    {"File", "Select Menu to Check", ID_FILE_SELECTMENUTOCHECK, "ID_FILE_SELECTMENUTOCHECK"},
    {"File", "Open in Notepad", ID_FILE_OPENINNOTEPAD, "ID_FILE_OPENINNOTEPAD"},
    {"File", "Fix Menu...", ID_FILE_FIXMENU, "ID_FILE_FIXMENU"},
    {"File", "Exit", ID_FILE_EXIT, "ID_FILE_EXIT"},
    {"View", "Menu Preview", ID_VIEW_MENUPREVIEW, "ID_VIEW_MENUPREVIEW"},
    {"Help", "About", ID_HELP_ABOUT, "ID_HELP_ABOUT"},
    {"Help", "Help", ID_HELP_HELP, "ID_HELP_HELP"},
}};

// String 101: the system menu's About item.
inline constexpr std::string_view kAboutBoxMenuText = "&About Quorvel...";

namespace about_dialog {

inline constexpr std::string_view kCaption = "About Quorvel 1.0";
inline constexpr int kClientWidth = 235;
inline constexpr int kClientHeight = 71;

inline constexpr DialogRect kIcon{11, 17, 21, 20};
inline constexpr DialogRect kVersion{40, 10, 131, 20};
inline constexpr DialogRect kOk{178, 7, 50, 16};
inline constexpr DialogRect kNotice{39, 56, 60, 8};
inline constexpr DialogRect kNote{39, 33, 189, 22};

inline constexpr std::string_view kVersionText = "Quorvel Version 1.0 \nBy: Tobbin - Written from scratch.";
inline constexpr std::string_view kOkText = "OK";
inline constexpr std::string_view kNoticeText = "Freeware.";
inline constexpr std::string_view kNoteText = "This is my first application. Please send ideas\n"
                                              "and error reports through the main window's web link.";

} // namespace about_dialog

} // namespace quorvel::res
