/*
 * Creates a folder with a random, unused name under the system temporary folder and removes it
 * with its contents at the end of the scope. Converts between paths and UTF-8 text through char8_t
 * strings so that no code page is involved. Also writes and reads whole files as raw bytes.
 */
#include "temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace quorvel::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    std::random_device random;
    // create_directories returns false when the candidate already exists, so a name already taken
    // is skipped and a new random number is tried; after 100 clashes the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ToPath(std::string(prefix) + "-" + std::to_string(random()));
        if (fs::create_directories(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("no fresh temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored; // a file a child program still holds open on Windows must not end the test
    fs::remove_all(m_path, ignored);
}

fs::path TempFolder::write(const fs::path& relative, std::string_view bytes) const {
    const fs::path file = m_path / relative;
    WriteFile(file, bytes);
    return file;
}

fs::path ToPath(std::string_view utf8) {
    // Each byte is copied unchanged into a u8string, so the path constructor decodes the text as
    // UTF-8 on every system.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ToUtf8(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary);
    // Binary mode writes each byte as it is, with no translation of \n to \r\n on Windows; a
    // stream that failed to open writes nothing.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty range, so the result is an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace quorvel::test
