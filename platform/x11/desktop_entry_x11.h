#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading freedesktop key files (desktop entries, mimeapps.list, mimeinfo.cache) and turning an Exec
// line into the arguments of a program, without any shell.
namespace quorvel::platform::x11 {

// The value of `key` in `[group]` of a key file, with the string escapes (\s \n \t \r \\) undone. Only the
// exact key counts, not its localised variants. Nothing when the file, the group or the key is missing.
std::optional<std::string> readKeyFileValue(const std::filesystem::path& file, std::string_view group,
                                            std::string_view key);

// Splits an Exec line into arguments by the Desktop Entry quoting rules: arguments are separated by
// spaces, a double-quoted argument may hold spaces, and inside quotes a backslash escapes ", `, $ and \.
// Field codes are then expanded as far as a launcher without files can: "%%" becomes "%", every other field
// code is removed, and an argument that was nothing but a field code is dropped. Nothing when a quote is
// left open.
std::optional<std::vector<std::string>> splitExecLine(std::string_view exec);

} // namespace quorvel::platform::x11
