#pragma once

#include "quorvel/game/game_findings.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace quorvel::cli {

// The game's findings of one file, kept in the order they came until the file's line findings have been
// written. The first ones are kept in memory; the rest go to a temporary file, so that an input with
// millions of findings needs no more memory than one with a few.
class FindingSpool {
public:
    explicit FindingSpool(std::size_t keptInMemory = 4096) : m_keptInMemory(keptInMemory) {}

    // Throws std::system_error when the temporary file cannot be made or written.
    void add(const engine::game::GameFinding& finding);
    // Hands every finding to `write` in the order they were added. Throws std::system_error when the
    // temporary file cannot be read back.
    void forEach(const std::function<void(const engine::game::GameFinding&)>& write);
    std::size_t size() const { return m_count; }

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::size_t m_keptInMemory;
    std::size_t m_count = 0;
    std::vector<engine::game::GameFinding> m_inMemory;
    std::unique_ptr<std::FILE, CloseFile> m_spilled;
};

} // namespace quorvel::cli
