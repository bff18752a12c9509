/*
 * Gathers runs of unquoted tokens and turns the ones the game splits into UnquotedSplit findings.
 * take grows the open run, or ends it and starts another. end reports a finished run at once when
 * it is split at punctuation or reaches a later entry. A run within one entry that is split only
 * at spaces is held until reportShifted reports it or keepOnly drops it.
 */
#include "engine/game/reader/unquoted_runs.h"

#include "engine/game/reader/token_text.h"

#include <algorithm>

namespace quorvel::engine::game {

namespace {

// What a message shows of a run: its first few words, each cut.
constexpr std::size_t kShownWords = 4;
constexpr std::size_t kShownWordBytes = 40;

} // namespace

void UnquotedRuns::take(std::string_view text, Place place, std::int64_t endLine, std::uint64_t index,
                        std::uint64_t entry) {
    if (m_run.count > 0 && index == m_run.lastIndex + 1 && place.line == m_run.lastLine) {
        ++m_run.count;
    } else {
        end();
        m_run = Run{};
        m_run.count = 1;
        m_run.place = place;
        m_run.entry = entry;
    }
    m_run.lastEntry = entry;
    m_run.lastIndex = index;
    m_run.lastLine = endLine;
    if (text.size() == 1 && std::string_view("'(),:").find(text[0]) != std::string_view::npos) {
        if (m_run.splitAt.empty()) {
            m_run.splitAt = text;
        }
    }
    if (m_run.words.size() < kShownWords) {
        m_run.words.emplace_back(text.substr(0, kShownWordBytes));
    }
}

void UnquotedRuns::end() {
    if (m_run.count == 0) {
        return; // the common case: a quoted token after another
    }
    // A run of a single token is dropped without a finding.
    if (m_run.count >= 2 && m_run.splitAt.empty() && m_run.entry == m_run.lastEntry) {
        m_spaceRuns.push_back(m_run);
        // Only the four latest held runs are kept, and older ones are dropped without a report.
        while (m_spaceRuns.size() > 4) {
            m_spaceRuns.pop_front();
        }
    } else if (m_run.count >= 2) {
        report(m_run);
    }
    m_run.count = 0;
}

void UnquotedRuns::reportShifted(std::uint64_t entry) {
    for (Run& run : m_spaceRuns) {
        if (run.entry == entry && run.count > 0) {
            report(run);
            run.count = 0;
        }
    }
}

void UnquotedRuns::keepOnly(std::uint64_t entry) {
    std::erase_if(m_spaceRuns, [&](const Run& run) { return entry == 0 || run.entry != entry; });
}

void UnquotedRuns::report(const Run& run) {
    std::string words;
    for (const std::string& word : run.words) {
        words += (words.empty() ? "" : ", ") + Quoted(word);
    }
    // A run of six words shows its first four in the message, then ", ...".
    if (run.count > run.words.size()) {
        words += ", ...";
    }
    const std::string where = run.splitAt.empty() ? "at the spaces" : "at " + Quoted(run.splitAt);
    m_findings.add(GameFindingKind::UnquotedSplit, run.place,
                   "Unquoted text: the game splits it " + where + " and reads " + words + " as " +
                       std::to_string(run.count) + " fields");
}

} // namespace quorvel::engine::game
