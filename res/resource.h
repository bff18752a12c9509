#pragma once

// windows.h names the two dialog commands as macros; where it is included first, these constants take over.
#ifdef IDOK
#undef IDOK
#endif
#ifdef IDCANCEL
#undef IDCANCEL
#endif

// Numbers of the window resources and commands. The code names every control, menu item and command by
// these; each control's object name is its identifier's name, so tests and accessibility tools find it.
namespace quorvel::res {

// Dialog templates, string, icon and menu.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_MAIN_DIALOG = 102;
inline constexpr int IDI_APP_ICON = 128;
inline constexpr int IDR_MAIN_MENU = 131;

// Controls and the commands they issue.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_REPORT = 1000;
inline constexpr int IDC_SHOW_HELP = 1002;
inline constexpr int IDC_OPEN_IN_NOTEPAD = 1003;
inline constexpr int IDC_LINK = 1006;
inline constexpr int IDC_MENU_PREVIEW = 1007;

// The About item appended to the system menu (Windows only).
inline constexpr int IDM_ABOUTBOX = 16;

// Menu commands.
inline constexpr int ID_HELP_ABOUT = 32771;
inline constexpr int ID_HELP_HELP = 32772;
inline constexpr int ID_FILE_STARTCHECK = 32773;
inline constexpr int ID_FILE_OPENINNOTEPAD = 32774;
inline constexpr int ID_FILE_EXIT = 32775;
inline constexpr int ID_FILE_SELECTMENUTOCHECK = 32777;
inline constexpr int ID_VIEW_MENUPREVIEW = 32778;
inline constexpr int ID_FILE_FIXMENU = 32779;

// F1, handled by the application object.
inline constexpr int ID_HELP = 57670;

} // namespace quorvel::res
