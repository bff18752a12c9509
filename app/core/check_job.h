#pragma once

#include "quorvel/game/game_reader.h"
#include "quorvel/menu_checker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::app::core {

// One check run on a thread of its own, so that the window keeps answering while a large file, a pipe or a
// device is read. The report is the engine's, byte for byte; a cancelled run keeps what was written before
// the stop and ends with a line that says it was cancelled.
// The game's reading of the bytes the check read, for the Menu Preview: the tree, the first findings, and
// the beginning of the file to show a finding's line from. Bounded whatever the size of the input.
struct GameView {
    static constexpr std::size_t kShownFindings = 10000;
    static constexpr std::size_t kKeptBytes = 1 << 20;

    engine::game::GameReading reading;
    std::vector<engine::game::GameFinding> findings; // the first kShownFindings, in file order
    std::string head;                                // the first kKeptBytes of the file
    bool headIsWhole = true;                         // false when the file is longer than the head
};

// The game's reading of a whole menu held in memory, as a check gives it.
GameView ReadGameView(std::string bytes, const engine::game::GameProfile& game);

class CheckJob {
public:
    // Checks the menu and reads it as `game`'s client does.
    CheckJob(engine::MenuFileNames names, const engine::game::GameProfile& game);
    // Cancels a run still going and waits for its end; a run stuck in a read nobody can interrupt is left to
    // end with the process.
    ~CheckJob();
    CheckJob(const CheckJob&) = delete;
    CheckJob& operator=(const CheckJob&) = delete;

    bool Finished() const;
    // Asks the run to stop; may be asked again while it has not finished (a pipe may need a second try).
    void Cancel();
    bool Cancelled() const;

    std::uint64_t BytesRead() const;
    // The file's size when it is a regular file.
    const std::optional<std::uint64_t>& FileSize() const { return m_fileSize; }

    // The report of a finished run, handed over once.
    std::string TakeReport();
    // The game's reading of a finished run that was not cancelled and opened its file, handed over once.
    std::optional<GameView> TakeGameView();

private:
    struct Run;
    std::shared_ptr<Run> m_run;
    std::optional<std::uint64_t> m_fileSize;
    std::thread m_thread;
};

} // namespace quorvel::app::core
