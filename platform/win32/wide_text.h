#pragma once

#include <string>
#include <string_view>

// Quorvel keeps text as UTF-8; the Windows calls it makes are the wide (UTF-16) ones, so that names and
// addresses keep every letter, not only those of the system's code page.
namespace quorvel::platform::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

} // namespace quorvel::platform::win32
