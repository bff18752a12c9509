#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::test {

// A fresh folder of its own under the system's temporary folder, removed with everything in it at the end of
// the scope. Tests that run at the same time never share one.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "quorvel-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes `bytes` to `relative` inside the folder, making its folders, and returns the file's full path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

// A path from UTF-8 text and back, on every system (a narrow path on Windows would be the ANSI code page).
std::filesystem::path ToPath(std::string_view utf8);
std::string ToUtf8(const std::filesystem::path& path);

// Writes `bytes` exactly (no line-end translation), making the file's folders first.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

} // namespace quorvel::test
