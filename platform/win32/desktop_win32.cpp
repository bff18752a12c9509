#include "platform/desktop.h"
#include "platform/win32/system_menu_win32.h"
#include "platform/win32/web_browser_win32.h"
#include "platform/windows_command_line.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shellapi.h>
#include <windows.h>

#include <string>
#include <vector>

namespace quorvel::platform {

namespace {

// The shell starts the program and shows its own message box when it cannot; the result is not needed.
void ShellStart(const std::string& file, const std::string& parameters, int show) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = 0;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = show;
    ShellExecuteExA(&info);
}

class Win32Desktop final : public Desktop {
public:
    bool findTopLevelWindow(std::string_view title) override { return platform::findTopLevelWindow(title); }

    void openInTextEditor(const std::string& file) override {
        char notepad[262] = {};
        ExpandEnvironmentStringsA("%WINDIR%\\notepad.exe", notepad, sizeof notepad);
        ShellStart(notepad, quoteWindowsArgument(file), SW_SHOWNORMAL);
    }

    void openHelpPage(const std::string& page) override {
        ShellStart("explorer.exe", quoteWindowsArgument(page), SW_SHOWMAXIMIZED);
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
    // FindWindowA searches the top-level windows by whole title and ignores letter case.
    const std::string text(title);
    return FindWindowA(nullptr, text.c_str()) != nullptr;
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    std::string commandLine = quoteWindowsArgument(program);
    for (const std::string& argument : arguments) {
        commandLine += ' ';
        commandLine += quoteWindowsArgument(argument);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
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
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, commandId, text.c_str());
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
