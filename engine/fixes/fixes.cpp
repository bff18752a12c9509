/*
 * Finds the findings of a menu text, turns them into byte-range fixes and applies them. FindingsOf
 * runs the line scanner and, unless only lines are asked for, the game reader, collecting both
 * into one list of TextFinding. FixesFor asks MendFor for one mend per finding; when the sure
 * mends together would leave or add findings, it keeps only the sure mends that a rescan shows to
 * hold. ChosenFixes orders fixes by byte range and drops duplicates and overlaps, so ApplyFixes
 * can copy the text in one forward pass.
 */
#include "quorvel/fixes/fixes.h"

#include "engine/fixes/mends.h"
#include "engine/fixes/text_lines.h"
#include "quorvel/check_state.h"
#include "quorvel/findings.h"
#include "quorvel/game/game_reader.h"
#include "quorvel/menu_checker.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace quorvel::engine::fixes {

namespace {

// Discards the scanner's report text, since only its findings are wanted here.
class NoReport final : public ReportSink {
public:
    void replace(std::string_view) override {}
    void append(std::string_view) override {}
    void refresh() override {}
};

// Turns each finding the line scanner reports into a TextFinding appended to the caller's vector,
// which must outlive this sink.
class LineFindings final : public FindingSink {
public:
    explicit LineFindings(std::vector<TextFinding>& out) : m_out(out) {}
    void finding(const Finding& finding) override { m_out.push_back(TextFindingOf(finding)); }

private:
    std::vector<TextFinding>& m_out;
};

FindingSeverity SeverityOf(game::Severity severity) {
    switch (severity) {
    case game::Severity::Warning:
        return FindingSeverity::Warning;
    case game::Severity::Note:
        return FindingSeverity::Note;
    case game::Severity::Error:
        break;
    }
    // Error, and any value the switch does not list, ends here as Error.
    return FindingSeverity::Error;
}

// Findings counted by code and line: columns move when a mend inserts bytes before them, lines do not.
using FindingCounts = std::map<std::pair<std::string, std::int64_t>, int>;

FindingCounts CountsOf(std::span<const TextFinding> findings) {
    FindingCounts counts;
    for (const TextFinding& finding : findings) {
        ++counts[{finding.code, finding.line}];
    }
    return counts;
}

bool SameMend(const Fix& a, const Fix& b) {
    return a.begin == b.begin && a.end == b.end && a.replacement == b.replacement;
}

// Made together, the fixes leave none of the findings they mend and add none that was not there.
bool KeepsPromise(std::string_view text, const FindingCounts& before, std::span<const Fix> fixes,
                  const FixOptions& options) {
    FindingCounts allowed = before;
    for (const Fix& fix : fixes) {
        --allowed[{fix.finding.code, fix.finding.line}];
    }
    const FindingCounts after = CountsOf(FindingsOf(ApplyFixes(text, fixes), options));
    for (const auto& [key, count] : after) {
        const auto it = allowed.find(key);
        // A code and line absent before, or seen more often than allowed, means a finding was
        // added or left.
        if (it == allowed.end() || count > it->second) {
            return false;
        }
    }
    return true;
}

} // namespace

// Line scanner findings carry no severity of their own, so each becomes an Error.
TextFinding TextFindingOf(const Finding& finding) {
    return {std::string(FindingCode(finding.kind)), finding.line, finding.column, FindingSeverity::Error,
            std::string(FindingMessage(finding.kind))};
}

TextFinding TextFindingOf(const game::GameFinding& finding) {
    return {std::string(game::GameFindingCode(finding.kind)), finding.place.line, finding.place.column,
            SeverityOf(game::GameFindingSeverity(finding.kind)), finding.message};
}

// A fresh CheckState on each call keeps earlier checks from affecting this one; line findings come
// first, then game findings.
std::vector<TextFinding> FindingsOf(std::string_view text, const FixOptions& options) {
    std::vector<TextFinding> findings;
    CheckState state;
    NoReport report;
    LineFindings lineFindings(findings);
    MenuChecker checker(state, report, &lineFindings);
    checker.OnStartCheck("commandmenu.txt", text);
    if (options.linesOnly) {
        return findings;
    }
    game::ReadAsGame(
        text, [&](const game::GameFinding& finding) { findings.push_back(TextFindingOf(finding)); },
        game::GameReadOptions{options.menuLimit, options.profile});
    return findings;
}

std::vector<Fix> FixesFor(std::string_view text, std::span<const TextFinding> shown,
                          const FixOptions& options) {
    const TextLines lines(text);
    std::vector<Fix> fixes;
    for (const TextFinding& finding : shown) {
        if (std::optional<Fix> fix = MendFor(text, lines, finding)) {
            fixes.push_back(std::move(*fix));
        }
    }
    std::vector<Fix> sure;
    std::vector<Fix> suggestions;
    for (Fix& fix : fixes) {
        (fix.sure ? sure : suggestions).push_back(std::move(fix));
    }
    // With no sure fix there is nothing to verify, and the suggestions come back in the order of
    // `shown`, unsorted.
    if (sure.empty()) {
        return suggestions;
    }

    // Usually every sure fix keeps its promise and one check shows it. Otherwise the mends are taken one by
    // one in file order, each with every finding that shares it, while those taken still keep theirs.
    const FindingCounts before = CountsOf(FindingsOf(text, options));
    if (!KeepsPromise(text, before, sure, options)) {
        // Fixes with the same range and replacement, such as one mend answering two findings, are
        // grouped so that a trial subtracts every finding the single applied mend answers.
        std::vector<std::vector<Fix>> mends;
        for (Fix& fix : sure) {
            const auto same = std::find_if(mends.begin(), mends.end(), [&](const std::vector<Fix>& mend) {
                return SameMend(mend[0], fix);
            });
            if (same == mends.end()) {
                mends.push_back({std::move(fix)});
            } else {
                same->push_back(std::move(fix));
            }
        }
        std::vector<Fix> kept;
        // Groups are tried in the order their first fix appeared; a group that breaks the promise
        // together with those already kept is dropped, and later groups are still tried.
        for (const std::vector<Fix>& mend : mends) {
            std::vector<Fix> trial = kept;
            trial.insert(trial.end(), mend.begin(), mend.end());
            if (KeepsPromise(text, before, trial, options)) {
                kept = std::move(trial);
            }
        }
        sure = std::move(kept);
    }
    sure.insert(sure.end(), std::make_move_iterator(suggestions.begin()),
                std::make_move_iterator(suggestions.end()));
    std::stable_sort(sure.begin(), sure.end(), [](const Fix& a, const Fix& b) {
        return std::tie(a.finding.line, a.finding.column) < std::tie(b.finding.line, b.finding.column);
    });
    return sure;
}

std::vector<Fix> FixesOf(std::string_view text, const FixOptions& options) {
    const std::vector<TextFinding> findings = FindingsOf(text, options);
    return FixesFor(text, findings, options);
}

std::vector<Fix> ChosenFixes(std::span<const Fix> fixes, Apply which) {
    std::vector<Fix> chosen;
    for (const Fix& fix : fixes) {
        if (fix.sure || which == Apply::WithSuggestions) {
            chosen.push_back(fix);
        }
    }
    // Sorting by begin, then end, lets any overlap be found by comparing with the last fix made
    // alone.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Fix& a, const Fix& b) {
        return std::tie(a.begin, a.end) < std::tie(b.begin, b.end);
    });
    std::vector<Fix> made;
    for (Fix& fix : chosen) {
        if (!made.empty()) {
            const Fix& last = made.back();
            if (SameMend(last, fix)) {
                continue;
            }
            // Two mends of the same bytes, or an insertion where another already inserts, would guess at an
            // order; the first is made.
            if (fix.begin < last.end || (fix.begin == last.begin && fix.begin == fix.end)) {
                // E.g. after [5,10), a fix at [8,12) is dropped but one at [10,10) is kept; of two
                // insertions at 7, only the first is kept.
                continue;
            }
        }
        made.push_back(std::move(fix));
    }
    return made;
}

std::string ApplyFixes(std::string_view text, std::span<const Fix> fixes, Apply which) {
    std::string result;
    result.reserve(text.size() + 64);
    std::uint64_t at = 0;
    for (const Fix& fix : ChosenFixes(fixes, which)) {
        // A fix reaching past the text's end is skipped, leaving those bytes unchanged.
        if (fix.end > text.size()) {
            continue;
        }
        // The chosen ranges ascend without overlap, so `at` never passes fix.begin; e.g. for ab
        // and a line feed, a quotation mark at [2,2) copies ab, the mark, then the line feed.
        result.append(text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(fix.begin - at)));
        result.append(fix.replacement);
        at = fix.end;
    }
    result.append(text.substr(static_cast<std::size_t>(at)));
    return result;
}

} // namespace quorvel::engine::fixes
