#pragma once

#include "engine/game/reader/finding_queue.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine::game {

// Unquoted text the game splits: a run of unquoted tokens, one after the other on one line, that no modifier
// takes. Split at one of the game's punctuation marks, it is always text a person meant as one field. Split
// at spaces it may be single words in fields of their own (`"1" Help help` is a fine entry), so it counts
// only where it makes more fields than the entry has: it runs into the next entry, or its entry shifts the
// fields. Those runs are kept until their entry is known to shift or known not to.
class UnquotedRuns {
public:
    explicit UnquotedRuns(FindingQueue& findings) : m_findings(findings) {}

    // An unquoted token that a field of entry `entry` takes; `index` counts the tokens of the file.
    void take(std::string_view text, Place place, std::int64_t endLine, std::uint64_t index,
              std::uint64_t entry);
    // Any other token: the run, if any, has ended.
    void end();
    // The runs split at spaces inside entry `entry`, now known to shift the fields, are reported.
    void reportShifted(std::uint64_t entry);
    // Only entry `entry` can still be shown to shift (0: none can): the runs of any other are never reported.
    void keepOnly(std::uint64_t entry);
    // Where the run still open starts, if one is: a finding may still come there.
    const Place* openRun() const { return m_run.count > 0 ? &m_run.place : nullptr; }

private:
    struct Run {
        std::size_t count = 0;
        std::uint64_t entry = 0;     // the entry of its first token
        std::uint64_t lastEntry = 0; // the entry of its last token
        Place place;
        std::uint64_t lastIndex = 0;
        std::int64_t lastLine = 0;
        std::string splitAt;
        std::vector<std::string> words;
    };

    void report(const Run& run);

    FindingQueue& m_findings;
    Run m_run;
    std::deque<Run> m_spaceRuns; // recent runs split at spaces, until their entry is known to shift
};

} // namespace quorvel::engine::game
