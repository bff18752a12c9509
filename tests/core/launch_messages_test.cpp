/*
 * Checks that LaunchFailureMessage builds a two-paragraph message for a failed editor launch: a
 * fixed sentence naming the file, a blank line, then a reason worded by the kind of failure. Each
 * MessageCase pairs a LaunchFailure with its expected second paragraph, and the parameterised
 * suite checks one message per case.
 */
#include "app/core/launch_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quorvel::app::core {
namespace {

using platform::LaunchFailure;

struct MessageCase {
    LaunchFailure failure;
    std::string reason; // the message's second paragraph
};

class LaunchMessage : public ::testing::TestWithParam<MessageCase> {};

// Every failure names the program and says why, whichever system's words say it.
TEST_P(LaunchMessage, NamesTheProgramAndTheReason) {
    EXPECT_EQ(LaunchFailureMessage(LaunchPurpose::TextEditor, "commandmenu.txt", GetParam().failure),
              "Quorvel could not open \"commandmenu.txt\" in a text editor.\n\n" + GetParam().reason);
}

// The cases cover a program not found, with a package hint for xdg-open alone, a reason from
// strerror with a full stop added, a system text already ending in one that gets no second, a
// nonzero exit status and a stopping signal.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchMessage,
    ::testing::Values(
        MessageCase{LaunchFailure::NotStarted("xdg-open", ENOENT),
                    "\"xdg-open\" could not be found. It comes with the package xdg-utils."},
        MessageCase{LaunchFailure::NotStarted(R"(C:\Windows\notepad.exe)", ENOENT),
                    R"("C:\Windows\notepad.exe" could not be found.)"},
        MessageCase{LaunchFailure::NotStarted("editor", EACCES),
                    "\"editor\" could not be started: " + std::string(std::strerror(EACCES)) + "."},
        MessageCase{
            LaunchFailure::NotStarted("explorer.exe", std::string("The service has not been started.")),
            "\"explorer.exe\" could not be started: The service has not been started."},
        MessageCase{LaunchFailure::NotStarted("explorer.exe", std::string("error 1234")),
                    "\"explorer.exe\" could not be started: error 1234."},
        MessageCase{LaunchFailure::Ended("xdg-open", 3),
                    "\"xdg-open\" found no program for this kind of file (exit status 3)."},
        MessageCase{LaunchFailure::Stopped("editor", 9), "\"editor\" was stopped by signal 9."}));

} // namespace
} // namespace quorvel::app::core
