#pragma once

#include "platform/desktop.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::platform {

// A desktop for tests: it records every request and answers as it is told.
class RecordingDesktop final : public Desktop {
public:
    struct Call {
        std::string operation; // the name of the Desktop member that was called
        std::string argument;
        bool operator==(const Call&) const = default;
    };

    // Answers.
    // Titles of the top-level windows that "exist"; a title asked for is found when it is one of them exactly
    // (the fake answers as it is told and matches nothing itself).
    std::vector<std::string> windowTitles;
    LaunchResult openUrlResult = kLaunchStarted;
    std::optional<std::string> registeredCommand;
    LaunchResult startCommandLineResult = kLaunchStarted;
    std::optional<LaunchFailure> textEditorFailure;
    std::optional<LaunchFailure> helpPageFailure;
    // How many times each launch answers "not known yet" before it tells its outcome, as a launcher that
    // takes a moment to fail does.
    int undecidedLooks = 0;

    std::vector<Call> calls;

    bool findTopLevelWindow(std::string_view title) override;
    void openInTextEditor(const std::string& file) override;
    void openHelpPage(const std::string& page) override;
    LaunchResult openUrl(const std::string& url) override;
    std::optional<std::string> registeredWebBrowserCommand() override;
    // Recorded as the whole command line: `command`, one space and `url`.
    LaunchResult startCommandLine(const std::string& command, const std::string& url) override;
    void warningBeep() override;

    // Recorded under the names of the calls above; they answer with the failures and results set here.
    std::unique_ptr<Launch> startTextEditor(const std::string& file) override;
    // Recorded as "startTextEditorAt" with "FILE:LINE"; it answers as startTextEditor.
    std::unique_ptr<Launch> startTextEditorAt(const std::string& file, std::int64_t line) override;
    std::unique_ptr<Launch> startHelpPage(const std::string& page) override;
    std::unique_ptr<Launch> startUrl(const std::string& url) override;
    std::unique_ptr<Launch> startBrowserCommand(const std::string& command, const std::string& url) override;

private:
    std::unique_ptr<Launch> Answer(std::optional<LaunchFailure> failure) const;
};

} // namespace quorvel::platform
