/*
 * Keeps findings in a vector sorted by place and gives them to the sink only when the reader
 * releases them. add counts each one and, when there is a sink, inserts it by binary search.
 * releaseBefore and releaseAll share releaseWhile, which feeds the sorted front to the sink and
 * then erases it in one step.
 */
#include "engine/game/reader/finding_queue.h"

#include <algorithm>

namespace quorvel::engine::game {

bool Before(const Place& a, const Place& b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

void FindingQueue::add(GameFindingKind kind, Place place, std::string message, int button) {
    ++m_counts[static_cast<int>(kind)];
    if (!m_sink) {
        return;
    }
    // After every held finding at the same place: findings at one place keep the order they came in.
    const auto at = std::upper_bound(m_held.begin(), m_held.end(), place,
                                     [](const Place& p, const GameFinding& f) { return Before(p, f.place); });
    m_held.insert(at, GameFinding{kind, place, std::move(message), button});
}

void FindingQueue::releaseBefore(Place until) {
    releaseWhile(false, until);
}

void FindingQueue::releaseAll() {
    releaseWhile(true, {});
}

void FindingQueue::releaseWhile(bool all, Place until) {
    std::size_t count = 0;
    // When `all` is false, the loop stops at the first finding that is not strictly before
    // `until`, so a finding standing exactly at `until` stays held.
    while (count < m_held.size() && (all || Before(m_held[count].place, until))) {
        m_sink(m_held[count]);
        ++count;
    }
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace quorvel::engine::game
