#pragma once

// A temporary folder holding copies of the recording program under the names the desktop layer starts, put
// first on PATH, and a reader of what the program recorded.
#include "temp_folder.h"
#include "scoped_environment.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::test {

class RecordedLaunch {
public:
    enum class OnPath { First, No };
    // `folderName` is UTF-8; the folder gets a number of its own after it.
    explicit RecordedLaunch(std::string_view folderName = "quorvel-launch", OnPath onPath = OnPath::First);
    RecordedLaunch(const RecordedLaunch&) = delete;
    RecordedLaunch& operator=(const RecordedLaunch&) = delete;

    // Installs the recording program as `name` (UTF-8) in the folder; returns its path.
    std::filesystem::path provide(std::string_view name) const;

    const std::filesystem::path& folder() const { return m_folder.path(); }

    // argv of the recorded run, argv[0] first; nothing when no run was recorded within the timeout.
    std::optional<std::vector<std::string>>
    waitForRecord(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    TempFolder m_folder;
    std::filesystem::path m_recordFile;
    ScopedEnvironment m_environment;
};

// The recording program itself, beside the test programs.
std::filesystem::path RecordingProgram();

} // namespace quorvel::test
