#include "recorded_launch.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvel::test {

namespace fs = std::filesystem;

namespace {
#ifdef _WIN32
constexpr char kPathSeparator = ';';
#else
constexpr char kPathSeparator = ':';
#endif
} // namespace

fs::path RecordingProgram() {
#ifdef _WIN32
    // Copied beside each test program that uses it: a build folder's path means nothing under Wine.
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path() / QUORVEL_RECORD_ARGS;
#else
    return QUORVEL_RECORD_ARGS;
#endif
}

RecordedLaunch::RecordedLaunch(std::string_view folderName, OnPath onPath)
    : m_folder(folderName), m_recordFile(m_folder.path() / "record") {
    if (onPath == OnPath::First) {
        m_environment.set("PATH", ToUtf8(m_folder.path()) + kPathSeparator + EnvironmentValue("PATH").value_or(""));
    }
    m_environment.set("QUORVEL_RECORD_FILE", ToUtf8(m_recordFile));
}

fs::path RecordedLaunch::provide(std::string_view name) const {
    const fs::path copy = m_folder.path() / ToPath(name);
    fs::copy_file(RecordingProgram(), copy, fs::copy_options::overwrite_existing);
    return copy;
}

std::optional<std::vector<std::string>> RecordedLaunch::waitForRecord(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A record holds at least argv[0] and ends with a NUL. Under Wine the renamed record can still be held
    // open by the rename for a moment, and opening it then fails: such a read comes back empty and is tried
    // again.
    std::string record;
    while (record.empty() || record.back() != '\0') {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fs::exists(m_recordFile)) {
            record = ReadFile(m_recordFile);
        }
    }
    std::vector<std::string> argv;
    std::string item;
    for (char c : record) {
        if (c == '\0') {
            argv.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    fs::remove(m_recordFile);
    return argv;
}

} // namespace quorvel::test
