#include "platform/desktop.h"
#include "platform/editor_line.h"
#include "platform/win32/process_win32.h"
#include "platform/win32/system_menu_win32.h"
#include "platform/win32/web_browser_win32.h"
#include "platform/win32/wide_text.h"
#include "platform/windows_command_line.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::platform {

namespace {

// Why `program` could not be started, in the words the window uses on every system: an errno value where
// one says the same, else the system's own message.
LaunchFailure notStarted(const std::wstring& program, DWORD error) {
    const std::string name = win32::Utf8(program);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return LaunchFailure::NotStarted(name, ENOENT);
    case ERROR_ACCESS_DENIED:
        return LaunchFailure::NotStarted(name, EACCES);
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return LaunchFailure::NotStarted(name, ENOEXEC);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return LaunchFailure::NotStarted(name, ENOMEM);
    default:
        break;
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length != 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ')) {
        reason.pop_back();
    }
    return LaunchFailure::NotStarted(name, win32::Utf8(reason));
}

// The shell starts the program without a message box of its own when it cannot, so that the window says
// which program failed and why, as on every system.
std::optional<LaunchFailure> shellStart(const std::wstring& file, const std::string& parameters, int show) {
    const std::wstring wideParameters = win32::Wide(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.lpParameters = wideParameters.c_str();
    info.nShow = show;
    if (ShellExecuteExW(&info)) {
        return std::nullopt;
    }
    return notStarted(file, GetLastError());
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

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The program Windows opens .txt files with (the user's choice included), when one is registered.
std::optional<std::wstring> textFileProgram() {
    wchar_t program[2 * MAX_PATH] = {};
    DWORD size = static_cast<DWORD>(std::size(program));
    if (AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, L".txt", L"open", program, &size) != S_OK) {
        return std::nullopt;
    }
    return std::wstring(program);
}

// Notepad++ where the user's or the machine's App Paths, or its own install key, say it is.
std::optional<std::wstring> notepadPlusPlus() {
    const std::wstring appPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\notepad++.exe";
    std::wstring value;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        if (win32::ReadRegDefaultValue(root, appPath, value) == ERROR_SUCCESS) {
            if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
                value = value.substr(1, value.size() - 2);
            }
            value = expandEnvironment(value.c_str());
            if (IsFile(value)) {
                return value;
            }
        }
    }
    if (win32::ReadRegDefaultValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Notepad++", value) == ERROR_SUCCESS) {
        const std::wstring program = value + L"\\notepad++.exe";
        if (IsFile(program)) {
            return program;
        }
    }
    return std::nullopt;
}

// An editor that shows a file at a line, with its arguments for `file` at `line`: the one registered for
// .txt when it takes a line, else Notepad++ when it is installed.
std::optional<std::pair<std::wstring, std::vector<std::string>>> lineEditor(const std::string& file,
                                                                           std::int64_t line) {
    for (const auto& program : {textFileProgram(), notepadPlusPlus()}) {
        if (!program) {
            continue;
        }
        if (auto arguments = editorArgumentsAt(win32::Utf8(*program), file, line)) {
            return std::pair(*program, std::move(*arguments));
        }
    }
    return std::nullopt;
}

class Win32Desktop final : public Desktop {
public:
    bool findTopLevelWindow(std::string_view title) override { return platform::findTopLevelWindow(title); }

    void openInTextEditor(const std::string& file) override { startTextEditor(file); }
    void openHelpPage(const std::string& page) override { startHelpPage(page); }
    std::unique_ptr<Launch> startTextEditor(const std::string& file) override {
        return std::make_unique<DecidedLaunch>(shellStart(expandEnvironment(L"%WINDIR%\\notepad.exe"),
                                                          quoteWindowsArgument(file), SW_SHOWNORMAL));
    }
    // Notepad takes no line: without an editor that does, the file opens as Open Menu in Notepad opens it.
    std::unique_ptr<Launch> startTextEditorAt(const std::string& file, std::int64_t line) override {
        const auto editor = lineEditor(file, line);
        if (!editor) {
            return startTextEditor(file);
        }
        std::string commandLine = quoteWindowsArgument(win32::Utf8(editor->first));
        for (const std::string& argument : editor->second) {
            commandLine += ' ';
            commandLine += quoteWindowsArgument(argument);
        }
        const DWORD error = win32::startProcess(commandLine, 0, SW_SHOWNORMAL);
        return std::make_unique<DecidedLaunch>(
            error == ERROR_SUCCESS ? std::nullopt : std::optional(notStarted(editor->first, error)));
    }
    std::unique_ptr<Launch> startHelpPage(const std::string& page) override {
        return std::make_unique<DecidedLaunch>(
            shellStart(L"explorer.exe", quoteWindowsArgument(page), SW_SHOWMAXIMIZED));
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
