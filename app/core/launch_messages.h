#pragma once

#include "platform/desktop.h"

#include <string>
#include <string_view>
#include <vector>

// What the window says when a program it started for the user did not do its job.
namespace quorvel::app::core {

enum class LaunchPurpose { TextEditor, HelpPage };

// The text of the error box: what could not be opened, then why, in the user's words.
std::string LaunchFailureMessage(LaunchPurpose purpose, std::string_view target,
                                 const platform::LaunchFailure& failure);

// The text of the error box when no help page exists: the program's own is not installed, and the places
// where a help page was looked for, one a line.
std::string MissingHelpPageMessage(const std::vector<std::string>& places);

} // namespace quorvel::app::core
