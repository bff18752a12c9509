/*
 * Runs the line checker over an editor's text and, unless only the line rules are asked for, the
 * game's reading too, collecting both kinds of findings in one MenuAnalysis. A FindingCollector
 * serves as both report sink and finding sink, so only findings survive. The braces are then
 * paired from the game's tokens and kept in the order of each {, which firstBraceFrom searches by
 * binary search.
 */
#include "cli/lsp/menu_analysis.h"

#include "quorvel/check_state.h"
#include "quorvel/game/game_tokenizer.h"
#include "quorvel/menu_checker.h"
#include "quorvel/report_sink.h"

#include <algorithm>

namespace quorvel::cli::lsp {

namespace {

using engine::game::Place;

// Orders places by line, then column; being strict, it lets lower_bound stop at a brace standing
// exactly at the place asked for.
bool Before(const Place& a, const Place& b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// Keeps the findings of a line check and drops its report, which an editor does not show.
class FindingCollector final : public engine::ReportSink, public engine::FindingSink {
public:
    explicit FindingCollector(std::vector<engine::Finding>& findings) : m_findings(findings) {}
    void replace(std::string_view) override {}
    void append(std::string_view) override {}
    void refresh() override {}
    void finding(const engine::Finding& finding) override { m_findings.push_back(finding); }

private:
    std::vector<engine::Finding>& m_findings;
};

std::vector<BracePair> PairBraces(std::string_view text) {
    std::vector<BracePair> pairs;
    std::vector<std::size_t> open;
    engine::game::GameTokenizer tokens(text);
    engine::game::GameToken token;
    while (tokens.next(token)) {
        if (token.quoted || token.text.size() != 1) {
            continue;
        }
        if (token.text[0] == '{') {
            // The index is pushed before the pair, so it names the new entry; pairs stay in the
            // order of their {, which lower_bound in firstBraceFrom needs.
            open.push_back(pairs.size());
            pairs.push_back({token.place, std::nullopt});
        } else if (token.text[0] == '}' && !open.empty()) {
            pairs[open.back()].close = token.place;
            open.pop_back();
        }
    }
    return pairs;
}

} // namespace

const BracePair* MenuAnalysis::firstBraceFrom(const Place& place) const {
    const auto found =
        std::lower_bound(braces.begin(), braces.end(), place,
                         [](const BracePair& pair, const Place& p) { return Before(pair.open, p); });
    return found == braces.end() ? nullptr : &*found;
}

MenuAnalysis AnalyseMenu(std::string_view text, const AnalysisOptions& options) {
    MenuAnalysis analysis;
    engine::CheckState state;
    FindingCollector collector(analysis.lineFindings);
    engine::MenuChecker checker(state, collector, &collector);
    checker.OnStartCheck("commandmenu.txt", text);
    if (!options.linesOnly) {
        analysis.reading = engine::game::ReadAsGame(
            text, [&](const engine::game::GameFinding& finding) { analysis.gameFindings.push_back(finding); },
            {options.menuLimit, options.profile});
    }
    analysis.braces = PairBraces(text);
    return analysis;
}

} // namespace quorvel::cli::lsp
