/*
 * Implements the test desktop. Each Desktop member appends a Call with its own name and argument
 * to calls, then answers from the public fields. The start* members go through the open* and
 * startCommandLine members, so a test sees the same entries whichever path the code takes;
 * startTextEditorAt is the one exception. Each launch they return is a SlowLaunch, which reports
 * "not known yet" undecidedLooks times before it is decided.
 */
#include "platform/fake/recording_desktop.h"

#include <algorithm>

namespace quorvel::platform {

namespace {

class SlowLaunch final : public Launch {
public:
    SlowLaunch(int undecidedLooks, std::optional<LaunchFailure> failure)
        : m_undecidedLooks(undecidedLooks), m_failure(std::move(failure)) {}
    // Post-decrement: with 2 the looks answer false, false, then true from then on; with 0 or less
    // the first look is already true.
    bool decided() override { return m_undecidedLooks-- <= 0; }
    std::optional<LaunchFailure> failure() const override { return m_failure; }

private:
    int m_undecidedLooks;
    std::optional<LaunchFailure> m_failure;
};

// Any result of 32 or below becomes an Ended failure whose exit status is that result; for
// example, kLaunchFailed gives Ended(program, 2).
std::optional<LaunchFailure> FailureOf(LaunchResult result, const std::string& program) {
    if (launchSucceeded(result)) {
        return std::nullopt;
    }
    return LaunchFailure::Ended(program, result);
}

} // namespace

bool RecordingDesktop::findTopLevelWindow(std::string_view title) {
    calls.push_back({"findTopLevelWindow", std::string(title)});
    // Letter case counts here, unlike the real desktop's match.
    return std::find(windowTitles.begin(), windowTitles.end(), title) != windowTitles.end();
}

void RecordingDesktop::openInTextEditor(const std::string& file) {
    calls.push_back({"openInTextEditor", file});
}

void RecordingDesktop::openHelpPage(const std::string& page) {
    calls.push_back({"openHelpPage", page});
}

LaunchResult RecordingDesktop::openUrl(const std::string& url) {
    calls.push_back({"openUrl", url});
    return openUrlResult;
}

std::optional<std::string> RecordingDesktop::registeredWebBrowserCommand() {
    calls.push_back({"registeredWebBrowserCommand", {}});
    return registeredCommand;
}

LaunchResult RecordingDesktop::startCommandLine(const std::string& command, const std::string& url) {
    // Recorded as one string, so a test can compare the whole command line at once.
    calls.push_back({"startCommandLine", command + " " + url});
    return startCommandLineResult;
}

void RecordingDesktop::warningBeep() {
    calls.push_back({"warningBeep", {}});
}

// Each launch copies undecidedLooks as it is at the time of the call, so a later change to the
// field affects only later launches.
std::unique_ptr<Launch> RecordingDesktop::Answer(std::optional<LaunchFailure> failure) const {
    return std::make_unique<SlowLaunch>(undecidedLooks, std::move(failure));
}

std::unique_ptr<Launch> RecordingDesktop::startTextEditor(const std::string& file) {
    openInTextEditor(file);
    return Answer(textEditorFailure);
}

std::unique_ptr<Launch> RecordingDesktop::startTextEditorAt(const std::string& file, std::int64_t line) {
    // It does not go through openInTextEditor, so it is recorded under its own name with the line
    // in the argument; for example, "a.txt:7".
    calls.push_back({"startTextEditorAt", file + ":" + std::to_string(line)});
    return Answer(textEditorFailure);
}

std::unique_ptr<Launch> RecordingDesktop::startHelpPage(const std::string& page) {
    openHelpPage(page);
    return Answer(helpPageFailure);
}

std::unique_ptr<Launch> RecordingDesktop::startUrl(const std::string& url) {
    return Answer(FailureOf(openUrl(url), "xdg-open"));
}

std::unique_ptr<Launch> RecordingDesktop::startBrowserCommand(const std::string& command,
                                                              const std::string& url) {
    return Answer(FailureOf(startCommandLine(command, url), command));
}

} // namespace quorvel::platform
