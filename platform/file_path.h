#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// File names travel through Quorvel as bytes: on Unix exactly the bytes the system gave, on Windows UTF-8.
// These turn such bytes into the standard library's paths and back without going through the Windows code
// page, which would lose every letter outside it.
namespace quorvel::platform {

std::filesystem::path pathFromBytes(std::string_view bytes);
std::string bytesFromPath(const std::filesystem::path& path);

// The process's current folder, as bytes; empty when it cannot be read.
std::string currentFolder();
// Makes `folder` the current folder. False when it cannot be (it does not exist, or may not be entered).
bool setCurrentFolder(const std::string& folder);

} // namespace quorvel::platform
