#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the text editors that take a line argument are told to show a file at a line, on every system.
namespace quorvel::platform {

// The arguments that open `file` at its line `line` (from 1) in the editor `program` (a name or a path,
// with or without ".exe", letter case ignored): "+N FILE" for gedit, vim, nano, emacs and their kind,
// "--line N FILE" for kate, "--goto FILE:N" for Visual Studio Code, "FILE:N" for Sublime Text and helix,
// "-nN FILE" for Notepad++. Nothing for an editor not known to take a line, which then gets the file alone.
std::optional<std::vector<std::string>> editorArgumentsAt(std::string_view program, const std::string& file,
                                                          std::int64_t line);

} // namespace quorvel::platform
