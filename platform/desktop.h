#pragma once

#include <cstdint>
#include <memory>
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

// The application's one identity on the desktop: its desktop entry's name, its window class and its app id.
inline constexpr std::string_view kApplicationId = "org.quorvel.Quorvel";

// Why a started program did not do what it was started for.
struct LaunchFailure {
    std::string program;
    int error = 0;      // why it could not be started at all (an errno value), else 0
    int exitStatus = 0; // the status it ended with, when that was not 0
    int signal = 0;     // the signal that ended it, else 0
    std::string reason; // the system's own words why it could not be started, where no errno value says it
    bool operator==(const LaunchFailure&) const = default;

    static LaunchFailure NotStarted(std::string program, int error) {
        return {std::move(program), error, 0, 0, {}};
    }
    static LaunchFailure NotStarted(std::string program, std::string reason) {
        return {std::move(program), 0, 0, 0, std::move(reason)};
    }
    static LaunchFailure Ended(std::string program, int exitStatus) {
        return {std::move(program), 0, exitStatus, 0, {}};
    }
    static LaunchFailure Stopped(std::string program, int signal) {
        return {std::move(program), 0, 0, signal, {}};
    }
};

// A program the desktop started. A launcher such as xdg-open reports a failure only by its exit status, so
// the outcome may take a moment to be known; it is looked at, never waited for.
class Launch {
public:
    virtual ~Launch() = default;
    // True once the outcome is known; asks the system each time until then.
    virtual bool decided() = 0;
    // Once decided: nothing when it worked, else why not.
    virtual std::optional<LaunchFailure> failure() const = 0;
};

// A launch whose outcome was known at once.
class DecidedLaunch final : public Launch {
public:
    explicit DecidedLaunch(std::optional<LaunchFailure> failure = std::nullopt)
        : m_failure(std::move(failure)) {}
    bool decided() override { return true; }
    std::optional<LaunchFailure> failure() const override { return m_failure; }

private:
    std::optional<LaunchFailure> m_failure;
};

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

    // The same requests, followed until their outcome is known. A desktop whose launches report their
    // failures themselves keeps these defaults.
    virtual std::unique_ptr<Launch> startTextEditor(const std::string& file) {
        openInTextEditor(file);
        return std::make_unique<DecidedLaunch>();
    }
    // The user's text editor showing `file` at its line `line` (from 1), when that editor takes a line
    // argument; any other editor opens the file as startTextEditor does.
    virtual std::unique_ptr<Launch> startTextEditorAt(const std::string& file, std::int64_t line) {
        (void)line;
        return startTextEditor(file);
    }
    virtual std::unique_ptr<Launch> startHelpPage(const std::string& page) {
        openHelpPage(page);
        return std::make_unique<DecidedLaunch>();
    }
    virtual std::unique_ptr<Launch> startUrl(const std::string& url) { return Decided(openUrl(url)); }
    virtual std::unique_ptr<Launch> startBrowserCommand(const std::string& command, const std::string& url) {
        return Decided(startCommandLine(command, url));
    }

protected:
    static std::unique_ptr<Launch> Decided(LaunchResult result) {
        if (launchSucceeded(result)) {
            return std::make_unique<DecidedLaunch>();
        }
        return std::make_unique<DecidedLaunch>(LaunchFailure::NotStarted({}, result));
    }
};

// Starts `program` with `arguments` in a session of its own and follows it: it worked when it ends with
// status 0 or still runs after `patienceMs`; it failed when it cannot be started or ends otherwise.
std::unique_ptr<Launch> startFollowed(const std::string& program, const std::vector<std::string>& arguments,
                                      int patienceMs = 3000);

// The real desktop of this system.
Desktop& systemDesktop();

} // namespace quorvel::platform
