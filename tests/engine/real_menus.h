#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace quorvel::engine::testing {

struct RealMenu {
    std::filesystem::path path;
    std::string bytes;
};

// The real menu files kept beside the checkout (../shared/corpus/real), without their list of sources.
inline std::vector<RealMenu> ReadRealMenus() {
    std::vector<RealMenu> menus;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_REAL_CORPUS_DIR)) {
        if (entry.path().filename() == "SOURCES.md") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        menus.push_back({entry.path(), bytes.str()});
    }
    return menus;
}

// Tests over the real menus skip, saying why, where the folder is not beside the checkout: a plain clone.
// CI always has the folder, so there (CI=true) a missing or empty folder fails instead of passing unseen.
class RealMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* ci = std::getenv("CI");
        const bool required = ci != nullptr && std::string(ci) == "true";
        std::error_code error;
        const bool present = std::filesystem::is_directory(QUORVEL_REAL_CORPUS_DIR, error) &&
                             !std::filesystem::is_empty(QUORVEL_REAL_CORPUS_DIR, error);
        if (!present && required) {
            FAIL() << "CI=true, but the real menu files are not here: " << QUORVEL_REAL_CORPUS_DIR;
        }
        if (!present) {
            GTEST_SKIP() << "the real menu files are not here: " << QUORVEL_REAL_CORPUS_DIR;
        }
    }
};

} // namespace quorvel::engine::testing
