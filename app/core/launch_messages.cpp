/*
 * Builds the error box texts for a program the window started that failed. Each text is a sentence
 * saying what could not be opened, then a blank line, then the reason drawn from the launch
 * failure.
 */
#include "app/core/launch_messages.h"

#include <cerrno>
#include <cstring>

namespace quorvel::app::core {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// xdg-open tells what went wrong by its exit status alone.
std::string XdgOpenStatusText(int status) {
    switch (status) {
    case 1:
        return "did not understand what it was asked to open";
    case 2:
        return "could not find the file";
    case 3:
        return "found no program for this kind of file";
    case 4:
        return "could not open it";
    default:
        return "failed";
    }
}

std::string Reason(const platform::LaunchFailure& failure) {
    const std::string program =
        failure.program.empty() ? std::string("The program") : Quoted(failure.program);
    // The causes are tried in a fixed order, and only the first one present is told: a missing
    // program, then another system error, then the launcher's own reason, then a signal, and last
    // the exit status.
    if (failure.error == ENOENT) {
        return program + " could not be found." +
               (failure.program == "xdg-open" ? " It comes with the package xdg-utils." : "");
    }
    if (failure.error != 0) {
        return program + " could not be started: " + std::strerror(failure.error) + ".";
    }
    if (!failure.reason.empty()) {
        // A period is added only when the reason does not already end with one.
        return program + " could not be started: " + failure.reason +
               (failure.reason.ends_with('.') ? "" : ".");
    }
    if (failure.signal != 0) {
        return program + " was stopped by signal " + std::to_string(failure.signal) + ".";
    }
    std::string text = program + " ";
    // Only xdg-open's status gets words of its own. Status 3, for example, reads "found no program
    // for this kind of file (exit status 3)".
    text += failure.program == "xdg-open" ? XdgOpenStatusText(failure.exitStatus) : std::string("failed");
    text += " (exit status " + std::to_string(failure.exitStatus) + ").";
    return text;
}

} // namespace

std::string LaunchFailureMessage(LaunchPurpose purpose, std::string_view target,
                                 const platform::LaunchFailure& failure) {
    std::string message = purpose == LaunchPurpose::TextEditor
                              ? "Quorvel could not open " + Quoted(target) + " in a text editor."
                              : "Quorvel could not open the help page " + Quoted(target) + ".";
    return message + "\n\n" + Reason(failure);
}

std::string MissingHelpPageMessage(const std::vector<std::string>& places) {
    std::string text = "Quorvel's help page is not installed, and this folder has no readme.html of a menu pack.\n\n"
                       "Looked for:";
    // With no places, the text ends at "Looked for:".
    for (const std::string& place : places) {
        text += "\n" + place;
    }
    return text;
}

} // namespace quorvel::app::core
