#include "platform/desktop.h"
#include "platform/win32/process_win32.h"
#include "platform/win32/system_menu_win32.h"
#include "platform/win32/web_browser_win32.h"
#include "platform/win32/wide_text.h"
#include "platform/windows_command_line.h"

#include <shellapi.h>

#include <string>
#include <vector>

namespace quorvel::platform {

namespace {

// The shell starts the program and shows its own message box when it cannot; the result is not needed.
void shellStart(const std::wstring& file, const std::string& parameters, int show) {
    const std::wstring wideParameters = win32::Wide(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = 0;
    info.lpFile = file.c_str();
    info.lpParameters = wideParameters.c_str();
    info.nShow = show;
    ShellExecuteExW(&info);
}

std::wstring expandEnvironment(const wchar_t* text) {
    std::wstring expanded(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            ExpandEnvironmentStringsW(text, expanded.data(), static_cast<DWORD>(expanded.size()));
        if (size == 0) {
            return text;
        }
        if (size <= expanded.size()) {
            expanded.resize(size - 1);
            return expanded;
        }
        expanded.resize(size);
    }
}

class Win32Desktop final : public Desktop {
public:
    bool findTopLevelWindow(std::string_view title) override { return platform::findTopLevelWindow(title); }

    void openInTextEditor(const std::string& file) override {
        shellStart(expandEnvironment(L"%WINDIR%\\notepad.exe"), quoteWindowsArgument(file), SW_SHOWNORMAL);
    }

    void openHelpPage(const std::string& page) override {
        shellStart(L"explorer.exe", quoteWindowsArgument(page), SW_SHOWMAXIMIZED);
    }

    LaunchResult openUrl(const std::string& url) override { return win32::openUrl(url); }
    std::optional<std::string> registeredWebBrowserCommand() override {
        return win32::registeredWebBrowserCommand();
    }
    LaunchResult startCommandLine(const std::string& command, const std::string& url) override {
        return win32::startCommandLine(command, url);
    }
    void warningBeep() override { win32::warningBeep(); }
};

} // namespace

bool findTopLevelWindow(std::string_view title) {
    // FindWindowW searches the top-level windows by whole title and ignores letter case.
    const std::wstring text = win32::Wide(title);
    return FindWindowW(nullptr, text.c_str()) != nullptr;
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    std::string commandLine = quoteWindowsArgument(program);
    for (const std::string& argument : arguments) {
        commandLine += ' ';
        commandLine += quoteWindowsArgument(argument);
    }
    // A console program started from the window gets no console window of its own.
    return win32::startProcess(commandLine, DETACHED_PROCESS, SW_SHOWNORMAL) == ERROR_SUCCESS;
}

Desktop& systemDesktop() {
    static Win32Desktop desktop;
    return desktop;
}

namespace win32 {

void appendSystemMenuItem(std::uintptr_t window, unsigned commandId, const std::string& text) {
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window), FALSE);
    if (menu == nullptr || text.empty()) {
        return;
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, commandId, Wide(text).c_str());
}

long systemCommandOf(const void* message) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg == nullptr || msg->message != WM_SYSCOMMAND) {
        return -1;
    }
    return static_cast<long>(msg->wParam);
}

} // namespace win32

} // namespace quorvel::platform
