// A real top-level window for the game-window search: quorvel_test_window TITLE [CHILD_TITLE]. Shows a
// window titled TITLE, with a child window titled CHILD_TITLE inside it when given, and closes them after a
// minute at the latest, so that a test that fails to end it leaves nothing running for long.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;
constexpr UINT kLifetimeMs = 60 * 1000;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) {
        return 2;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"QuorvelTestWindow";
    RegisterClassW(&windowClass);

    const HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, arguments[1], WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 320, 200, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    if (count >= 3) {
        CreateWindowExW(0, L"STATIC", arguments[2], WS_CHILD | WS_VISIBLE, 10, 10, 200, 40, window, nullptr,
                        instance, nullptr);
    }
    LocalFree(arguments);
    ShowWindow(window, SW_SHOWNORMAL);
    SetTimer(window, kLifetimeTimer, kLifetimeMs, nullptr);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
