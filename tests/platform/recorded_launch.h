#pragma once

// Shared by the platform tests: a temporary folder holding copies of the recording program under the
// names the desktop layer starts, put first on PATH, and a reader of what the program recorded.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::test {

class RecordedLaunch {
public:
    RecordedLaunch() {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() / ("quorvel-launch-" + std::to_string(random()));
        std::filesystem::create_directories(m_folder);
        m_recordFile = m_folder / "record";
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::setenv("PATH", (m_folder.string() + ":" + m_oldPath).c_str(), 1);
        ::setenv("QUORVEL_RECORD_FILE", m_recordFile.c_str(), 1);
    }
    ~RecordedLaunch() {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        ::unsetenv("QUORVEL_RECORD_FILE");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    RecordedLaunch(const RecordedLaunch&) = delete;
    RecordedLaunch& operator=(const RecordedLaunch&) = delete;

    // Installs the recording program as `name` in the folder that comes first on PATH.
    void provide(const std::string& name) {
        std::filesystem::copy_file(QUORVEL_RECORD_ARGS, m_folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    const std::filesystem::path& folder() const { return m_folder; }

    // argv of the recorded run, argv[0] first; nothing when no run was recorded within the timeout.
    std::optional<std::vector<std::string>>
    waitForRecord(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!std::filesystem::exists(m_recordFile)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(m_recordFile, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        std::vector<std::string> argv;
        std::string item;
        for (char c : content.str()) {
            if (c == '\0') {
                argv.push_back(item);
                item.clear();
            } else {
                item += c;
            }
        }
        std::filesystem::remove(m_recordFile);
        return argv;
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_recordFile;
    std::string m_oldPath;
};

} // namespace quorvel::test
