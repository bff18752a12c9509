#include "platform/fake/recording_desktop.h"

#include <algorithm>

namespace quorvel::platform {

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

bool RecordingDesktop::findTopLevelWindow(std::string_view title) {
    calls.push_back({"findTopLevelWindow", std::string(title)});
    return std::any_of(windowTitles.begin(), windowTitles.end(),
                       [&](const std::string& existing) { return EqualIgnoringAsciiCase(existing, title); });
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
    calls.push_back({"startCommandLine", command + " " + url});
    return startCommandLineResult;
}

void RecordingDesktop::warningBeep() {
    calls.push_back({"warningBeep", {}});
}

} // namespace quorvel::platform
