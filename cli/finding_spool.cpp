/*
 * Holds one file's game findings in the order they are added. The first m_keptInMemory go in a
 * vector. Each later one is appended to a temporary file, opened at the first overflow, as a
 * fixed-size StoredFinding followed by the message's bytes. m_count counts both, so forEach
 * replays the vector and then reads back exactly the remaining records. Every I/O failure throws
 * std::system_error through Fail.
 */
#include "cli/finding_spool.h"

#include "quorvel/temporary_file.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace quorvel::cli {

namespace {

// A finding as it is stored: these fields, then the message's bytes.
struct StoredFinding {
    std::int32_t kind;
    std::int32_t button;
    std::int64_t line;
    std::int64_t column;
    std::uint64_t messageSize;
};

[[noreturn]] void Fail(const char* what) {
    // A failing stdio call that set no errno still yields an error code: 0 becomes EIO.
    const int error = errno != 0 ? errno : EIO;
    throw std::system_error(error, std::generic_category(), what);
}

} // namespace

void FindingSpool::add(const engine::game::GameFinding& finding) {
    ++m_count;
    if (m_inMemory.size() < m_keptInMemory) {
        m_inMemory.push_back(finding);
        return;
    }
    if (!m_spilled) {
        // Cleared before each stdio call, so Fail reports that call's errno and not a stale one.
        errno = 0;
        m_spilled.reset(engine::OpenTemporaryFile());
        if (!m_spilled) {
            Fail("cannot make a temporary file for the game's findings");
        }
    }
    const StoredFinding stored{static_cast<std::int32_t>(finding.kind), finding.button, finding.place.line,
                               finding.place.column, finding.message.size()};
    errno = 0;
    if (std::fwrite(&stored, sizeof stored, 1, m_spilled.get()) != 1 ||
        std::fwrite(finding.message.data(), 1, finding.message.size(), m_spilled.get()) !=
            finding.message.size()) {
        Fail("cannot write the game's findings to a temporary file");
    }
}

void FindingSpool::forEach(const std::function<void(const engine::game::GameFinding&)>& write) {
    for (const engine::game::GameFinding& finding : m_inMemory) {
        write(finding);
    }
    if (!m_spilled) {
        return;
    }
    errno = 0;
    // Flushed and rewound before reading, so buffered records are in the file and reading starts
    // at the first.
    if (std::fflush(m_spilled.get()) != 0 || std::fseek(m_spilled.get(), 0, SEEK_SET) != 0) {
        Fail("cannot read the game's findings back from a temporary file");
    }
    engine::game::GameFinding finding{};
    // The records on file are the count beyond the vector: 5000 findings with a limit of 4096
    // leave 904.
    for (std::size_t left = m_count - m_inMemory.size(); left > 0; --left) {
        StoredFinding stored{};
        errno = 0;
        if (std::fread(&stored, sizeof stored, 1, m_spilled.get()) != 1) {
            Fail("cannot read the game's findings back from a temporary file");
        }
        finding.kind = static_cast<engine::game::GameFindingKind>(stored.kind);
        finding.button = stored.button;
        finding.place = {stored.line, stored.column};
        finding.message.resize(static_cast<std::size_t>(stored.messageSize)); // written from a size_t here
        if (std::fread(finding.message.data(), 1, finding.message.size(), m_spilled.get()) !=
            finding.message.size()) {
            Fail("cannot read the game's findings back from a temporary file");
        }
        write(finding);
    }
}

} // namespace quorvel::cli
