// Looks at the windows of a running quorvel.exe from outside, as the tests of the real program need:
//   quorvel_window_probe wait TITLE SECONDS      status 0 once a top-level window titled TITLE exists
//   quorvel_window_probe gone TITLE SECONDS      status 0 once none exists
//   quorvel_window_probe active TITLE SECONDS    status 0 once the window titled TITLE is the foreground one
//   quorvel_window_probe closes TITLE OTHER SECONDS
//                                                waits for a window titled OTHER, then prints how many seconds
//                                                the window titled TITLE stays after it appeared; status 0
//                                                when it closed within SECONDS
//   quorvel_window_probe text TITLE ID           the text of control ID (a child or a deeper descendant of the
//                                                window), UTF-8, on standard output
//   quorvel_window_probe rect TITLE ID           the control's rectangle on the screen: left top right bottom
//   quorvel_window_probe linepoint TITLE ID N    a point on the screen on line N (from 0) of edit control ID,
//                                                scrolled into view: x y
//   quorvel_window_probe checked TITLE ID        1 when the button ID is checked, else 0
//   quorvel_window_probe focus TITLE             the identifier of the window's control with the focus
//   quorvel_window_probe menu TITLE              the screen rectangle of the open pop-up menu of the window's
//                                                thread; "bar" when only its menu bar is in menu mode; "none"
//                                                and status 1 when neither
//   quorvel_window_probe frame TITLE             the window's rectangle and its monitor's work area: left top
//                                                right bottom of each
//   quorvel_window_probe owner TITLE             the title of the window's owner
//   quorvel_window_probe clipboard -             the clipboard's text, UTF-8, on standard output
//   quorvel_window_probe close TITLE             asks every top-level window titled TITLE to close
//   quorvel_window_probe layout TITLE EXE [fitted]
//                                                status 0 when every control of the main window sits where
//                                                the template puts it (MapDialogRect of a copy of EXE's
//                                                dialog; with `fitted`, in the units of a smaller font)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

#include "res/resource.h"
#include "res/templates.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace t = quorvel::res::main_dialog;

std::string Utf8(std::wstring_view wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                        nullptr);
    return text;
}

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::wstring TextOf(HWND window) {
    // WM_GETTEXT reaches a window of another process with its text copied across.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

bool WaitFor(const std::wstring& title, double seconds, bool present) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    for (;;) {
        if ((FindWindowW(nullptr, title.c_str()) != nullptr) == present) {
            return true;
        }
        if (static_cast<LONG>(GetTickCount() - end) >= 0) {
            return false;
        }
        Sleep(50);
    }
}

RECT ClientRectOf(HWND control, HWND dialog) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A dialog unit in pixels: four across and eight down, as MapDialogRect gives them for `dialog`.
SIZE BaseUnits(HWND dialog) {
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    return {unit.right, unit.bottom};
}

// Position and size converted each on its own, as the dialog manager places a control.
RECT Mapped(SIZE base, const quorvel::res::DialogRect& units) {
    const int left = MulDiv(units.x, base.cx, 4);
    const int top = MulDiv(units.y, base.cy, 8);
    return {left, top, left + MulDiv(units.cx, base.cx, 4), top + MulDiv(units.cy, base.cy, 8)};
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The children of `dialog` that its template made, in template order (controls the program adds later
// have identifiers of their own above the template's).
std::vector<HWND> TemplateControls(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id == quorvel::res::IDOK || id == quorvel::res::IDC_REPORT ||
            id == quorvel::res::IDC_OPEN_IN_NOTEPAD || id == quorvel::res::IDC_MENU_PREVIEW ||
            id == quorvel::res::IDC_LINK || id == 0xFFFF ||
            id == -1) {
            controls.push_back(child);
        }
    }
    return controls;
}

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    if (GetDlgCtrlID(child) == search->id) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

// The control `id` among all the descendants of `window`, not only its children.
HWND Descendant(HWND window, int id) {
    if (HWND child = GetDlgItem(window, id)) {
        return child;
    }
    Search search{id, nullptr};
    EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The open pop-up menu of the thread that owns `window`: Windows draws every menu in a top-level window of
// class #32768.
int OpenMenu(HWND window) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    for (HWND menu = FindWindowW(L"#32768", nullptr); menu != nullptr;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
        if (IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == thread) {
            RECT rect{};
            GetWindowRect(menu, &rect);
            std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
            return 0;
        }
    }
    std::printf((info.flags & GUI_INMENUMODE) ? "bar\n" : "none\n");
    return (info.flags & GUI_INMENUMODE) ? 0 : 1;
}

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// `fitted`: the window may be laid out in a smaller font than the template's, to fit its screen; then the
// dialog units are those of that font, found from the client area.
int Layout(HWND window, const std::wstring& program, bool fitted) {
    // Dialog units are the dialog font's: a hidden copy of the same template, made here, converts them.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HWND copy =
        module == nullptr
            ? nullptr
            : CreateDialogParamW(module, MAKEINTRESOURCEW(quorvel::res::IDD_MAIN_DIALOG), nullptr, Quiet, 0);
    if (copy == nullptr) {
        std::fprintf(stderr, "cannot make the main dialog from %s\n", Utf8(program).c_str());
        return 2;
    }
    ShowWindow(copy, SW_HIDE);
    struct Expected {
        const char* name;
        quorvel::res::DialogRect rect;
    };
    const Expected expected[] = {
        {"Start Check", t::kStartCheck},
        {"report box", t::kReport},
        {"Open Menu in Notepad", t::kOpenInNotepad},
        {"Menu Preview", t::kMenuPreview},
        {"link label", t::kLink},
        {"tip", t::kTip},
        {"tip frame", t::kTipFrame},
    };
    const std::vector<HWND> controls = TemplateControls(window);
    int failures = 0;
    if (controls.size() != std::size(expected)) {
        std::printf("%zu controls from the template, expected %zu\n", controls.size(), std::size(expected));
        failures = 1;
    }
    RECT client{};
    GetClientRect(window, &client);
    SIZE base = BaseUnits(copy);
    if (fitted) {
        const SIZE full = base;
        for (base.cx = full.cx; base.cx > 1 && MulDiv(t::kClientWidth, base.cx, 4) > client.right; --base.cx) {
        }
        for (base.cy = full.cy; base.cy > 1 && MulDiv(t::kClientHeight, base.cy, 8) > client.bottom; --base.cy) {
        }
        std::printf("dialog units of %ld x %ld pixels for a dialog unit's 4 x 8 (the template's font: %ld x %ld)\n",
                    base.cx, base.cy, full.cx, full.cy);
    }
    const RECT dialogClient = Mapped(base, {0, 0, t::kClientWidth, t::kClientHeight});
    if (client.right != dialogClient.right || client.bottom != dialogClient.bottom) {
        std::printf("client area %s, template %s\n", Describe(client).c_str(),
                    Describe(dialogClient).c_str());
        ++failures;
    }
    for (std::size_t i = 0; i < controls.size() && i < std::size(expected); ++i) {
        const RECT actual = ClientRectOf(controls[i], window);
        const RECT want = Mapped(base, expected[i].rect);
        bool same = actual.left == want.left && actual.top == want.top && actual.right == want.right &&
                    actual.bottom == want.bottom;
        if (GetDlgCtrlID(controls[i]) == quorvel::res::IDC_LINK) {
            // The link label fits itself to its caption about its centre and keeps its top edge.
            same = actual.top == want.top && actual.left >= want.left && actual.right <= want.right &&
                   std::abs((actual.left + actual.right) - (want.left + want.right)) <= 1;
        }
        std::printf("%-22s %s  template %s%s\n", expected[i].name, Describe(actual).c_str(),
                    Describe(want).c_str(), same ? "" : "  DIFFERENT");
        failures += same ? 0 : 1;
    }
    DestroyWindow(copy);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main() {
    // The texts go out as they are: CR LF stays CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr || count < 3) {
        std::fprintf(stderr, "usage: quorvel_window_probe wait|gone|text|rect|owner|layout TITLE ...\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const std::wstring title = argv[2];
    if (command == L"clipboard") {
        if (!OpenClipboard(nullptr)) {
            return 1;
        }
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        const auto* text = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
        if (text != nullptr) {
            Print(Utf8(text));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text != nullptr ? 0 : 1;
    }
    if (command == L"active") {
        const DWORD end = GetTickCount() + static_cast<DWORD>((count > 3 ? _wtof(argv[3]) : 10) * 1000);
        for (;;) {
            HWND foreground = GetForegroundWindow();
            if (foreground != nullptr && TextOf(foreground) == title) {
                return 0;
            }
            if (static_cast<LONG>(GetTickCount() - end) >= 0) {
                return 1;
            }
            Sleep(50);
        }
    }
    if (command == L"closes" && count > 4) {
        if (!WaitFor(argv[3], 60, true)) {
            std::fprintf(stderr, "no window titled %s appeared\n", Utf8(argv[3]).c_str());
            return 1;
        }
        const DWORD appeared = GetTickCount();
        const bool closed = WaitFor(title, _wtof(argv[4]), false);
        std::printf("%.2f\n", (GetTickCount() - appeared) / 1000.0);
        return closed ? 0 : 1;
    }
    if (command == L"wait" || command == L"gone") {
        const double seconds = count > 3 ? _wtof(argv[3]) : 10;
        return WaitFor(title, seconds, command == L"wait") ? 0 : 1;
    }
    if (command == L"close") {
        for (HWND open = FindWindowW(nullptr, title.c_str()); open != nullptr;
             open = FindWindowExW(nullptr, open, nullptr, title.c_str())) {
            PostMessageW(open, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) {
        std::fprintf(stderr, "no window titled %s\n", Utf8(title).c_str());
        return 1;
    }
    if (command == L"frame") {
        RECT frame{};
        GetWindowRect(window, &frame);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom, work.left,
                    work.top, work.right, work.bottom);
        return 0;
    }
    if (command == L"owner") {
        Print(Utf8(TextOf(GetWindow(window, GW_OWNER))) + "\n");
        return 0;
    }
    if (command == L"layout" && count > 3) {
        return Layout(window, argv[3], count > 4 && std::wstring(argv[4]) == L"fitted");
    }
    if (command == L"menu") {
        return OpenMenu(window);
    }
    if (command == L"focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus == nullptr) {
            return 1;
        }
        std::printf("%d\n", GetDlgCtrlID(info.hwndFocus));
        return 0;
    }
    if (count < 4) {
        return 2;
    }
    HWND control = Descendant(window, _wtoi(argv[3]));
    if (control == nullptr) {
        std::fprintf(stderr, "no control %s\n", Utf8(argv[3]).c_str());
        return 1;
    }
    if (command == L"text") {
        Print(Utf8(TextOf(control)));
        return 0;
    }
    if (command == L"checked") {
        std::printf("%d\n", SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    if (command == L"rect") {
        RECT rect{};
        GetWindowRect(control, &rect);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    if (command == L"linepoint" && count > 4) {
        // A point on the first character of line N (from 0) of an edit control, the line scrolled into view.
        const auto line = static_cast<WPARAM>(_wtoi(argv[4]));
        const LRESULT index = SendMessageW(control, EM_LINEINDEX, line, 0);
        if (index < 0) {
            return 1;
        }
        SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(index), index);
        SendMessageW(control, EM_SCROLLCARET, 0, 0);
        const LRESULT place = SendMessageW(control, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
        POINT point{static_cast<short>(LOWORD(place)) + 4, static_cast<short>(HIWORD(place)) + 4};
        ClientToScreen(control, &point);
        std::printf("%ld %ld\n", point.x, point.y);
        return 0;
    }
    return 2;
}
