#pragma once

#include "quorvel/game/game_findings.h"

#include <vector>

namespace quorvel::engine::game {

// Whether place `a` comes before place `b` in the file.
bool Before(const Place& a, const Place& b);

// The findings of a reading, handed to the sink in file order. Some findings are known only after later
// ones: a shift once the next entry is read, a run of unquoted words once it ends. They are held back, in
// file order, until the reader says that nothing still to come can stand before them, so that every
// consumer gets them in file order without sorting. Every finding is counted, whether a sink takes it or not.
class FindingQueue {
public:
    FindingQueue(const GameFindingSink& sink, int (&counts)[kGameFindingKindCount])
        : m_sink(sink), m_counts(counts) {}

    void add(GameFindingKind kind, Place place, std::string message, int button = -1);
    // Hands the held findings before `until` to the sink.
    void releaseBefore(Place until);
    void releaseAll();
    // Without a sink the messages are never made: only the counts are kept.
    bool wanted() const { return static_cast<bool>(m_sink); }

private:
    void releaseWhile(bool all, Place until);

    const GameFindingSink& m_sink;
    int (&m_counts)[kGameFindingKindCount];
    std::vector<GameFinding> m_held; // in file order
};

} // namespace quorvel::engine::game
