#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The desktop services Quorvel calls, behind one interface so that the window and the link label never
// touch X11 or Win32 themselves. Programs are always started without a shell: every argument is its own
// argv element, so paths and addresses reach the program exactly as they are.
namespace quorvel::platform {

// A launch result in the Windows shell's manner: above 32 is success, 32 or below an error code.
using LaunchResult = int;
inline constexpr LaunchResult kLaunchFailed = 2;   // the program or file could not be found or started
inline constexpr LaunchResult kLaunchStarted = 42; // a program was started
inline bool launchSucceeded(LaunchResult result) {
    return result > 32;
}

// True when a top-level window whose whole title is `title` exists (ASCII letter case ignored). With no
// display nothing is found and nothing fails.
bool findTopLevelWindow(std::string_view title);

// Starts `program` with `arguments` and does not wait for it. True when the program was started.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments);

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual bool findTopLevelWindow(std::string_view title) = 0;
    // The user's text editor with `file` as its one argument (Notepad on Windows, the desktop's default
    // application elsewhere).
    virtual void openInTextEditor(const std::string& file) = 0;
    // The desktop's page viewer with `page` as its one argument.
    virtual void openHelpPage(const std::string& page) = 0;
    // Asks the desktop to open `url` in the user's browser.
    virtual LaunchResult openUrl(const std::string& url) = 0;
    // The command line registered for opening web pages, if any (the registry on Windows, the default
    // x-scheme-handler/http desktop entry's Exec line elsewhere).
    virtual std::optional<std::string> registeredWebBrowserCommand() = 0;
    // Starts a registered browser command, its placeholder already cut away, with `url` after it: the
    // command line is `command`, one space and `url`. `url` always reaches the browser as one argument of
    // its own, whatever it holds.
    virtual LaunchResult startCommandLine(const std::string& command, const std::string& url) = 0;
    virtual void warningBeep() = 0;
};

// The real desktop of this system.
Desktop& systemDesktop();

} // namespace quorvel::platform
