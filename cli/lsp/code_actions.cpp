#include "cli/lsp/code_actions.h"

#include "cli/lsp/diagnostics.h"
#include "quorvel/fixes/fixes.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace quorvel::cli::lsp {

namespace {

using engine::fixes::Fix;
using engine::fixes::TextFinding;

constexpr std::string_view kQuickFix = "quickfix";
constexpr std::string_view kFixAll = "source.fixAll.quorvel";

// A finding the client was sent, as the engine's fixes name it, with its diagnostic.
struct ShownFinding {
    TextFinding finding;
    Json diagnostic;
};

// One mend, with the diagnostics of every finding it mends.
struct Mend {
    const Fix* fix;
    Json diagnostics = Json::array();
};

// Whether the client's filter lets actions of `kind` through: no filter, the kind itself, or a kind above it
// ("source" takes "source.fixAll.quorvel").
bool Wanted(const Json& only, std::string_view kind) {
    if (!only.is_array()) {
        return true;
    }
    return std::any_of(only.begin(), only.end(), [&](const Json& item) {
        if (!item.is_string()) {
            return false;
        }
        const std::string& wanted = item.get_ref<const std::string&>();
        return kind == wanted ||
               (kind.starts_with(wanted) && kind.size() > wanted.size() && kind[wanted.size()] == '.');
    });
}

bool Before(const Position& a, const Position& b) {
    return std::tie(a.line, a.character) < std::tie(b.line, b.character);
}

// Edges count: a cursor just after a finding's last character is still on it.
bool Touches(const Range& a, const Range& b) {
    return !Before(a.end, b.start) && !Before(b.end, a.start);
}

bool SameMend(const Fix& a, const Fix& b) {
    return a.begin == b.begin && a.end == b.end && a.replacement == b.replacement;
}

Json TextEdits(const TextDocument& document, std::span<const Fix> fixes, PositionEncoding encoding) {
    Json edits = Json::array();
    for (const Fix& fix : fixes) {
        const Range range{document.positionAt(static_cast<std::size_t>(fix.begin), encoding),
                          document.positionAt(static_cast<std::size_t>(fix.end), encoding)};
        edits.push_back({{"range", ToJson(range)}, {"newText", fix.replacement}});
    }
    return edits;
}

// Tied to the document's version where the client can, so that an edit computed for an older text is refused
// rather than made in the wrong place.
Json WorkspaceEdit(const TextDocument& document, const std::string& uri, Json edits,
                   const SessionSettings& settings) {
    if (settings.versionedEdits) {
        return {{"documentChanges",
                 Json::array({{{"textDocument", {{"uri", uri}, {"version", document.version()}}},
                               {"edits", std::move(edits)}}})}};
    }
    return {{"changes", {{uri, std::move(edits)}}}};
}

std::vector<ShownFinding> FindingsTouching(const TextDocument& document, const MenuAnalysis& analysis,
                                           const Range& range, const SessionSettings& settings) {
    std::vector<ShownFinding> shown;
    const auto keep = [&](TextFinding finding, Json diagnostic) {
        if (Touches(RangeFrom(diagnostic.at("range")), range)) {
            shown.push_back({std::move(finding), std::move(diagnostic)});
        }
    };
    for (const engine::Finding& finding : analysis.lineFindings) {
        keep(engine::fixes::TextFindingOf(finding), LineDiagnostic(document, finding, settings));
    }
    for (const engine::game::GameFinding& finding : analysis.gameFindings) {
        keep(engine::fixes::TextFindingOf(finding), GameDiagnostic(document, finding, settings));
    }
    return shown;
}

void AddQuickFixes(Json& actions, const TextDocument& document, const MenuAnalysis& analysis,
                   const CodeActionQuery& query, const engine::fixes::FixOptions& options,
                   const SessionSettings& settings) {
    const std::vector<ShownFinding> shown = FindingsTouching(document, analysis, query.range, settings);
    if (shown.empty()) {
        return;
    }
    std::vector<TextFinding> findings;
    for (const ShownFinding& item : shown) {
        findings.push_back(item.finding);
    }
    const std::vector<Fix> fixes = engine::fixes::FixesFor(document.text(), findings, options);

    // An unquoted command is stray text to the line rules and a split to the game: one mend for both.
    std::vector<Mend> mends;
    for (const Fix& fix : fixes) {
        auto mend =
            std::find_if(mends.begin(), mends.end(), [&](const Mend& m) { return SameMend(*m.fix, fix); });
        if (mend == mends.end()) {
            mends.push_back({&fix});
            mend = std::prev(mends.end());
        }
        const auto source = std::find_if(shown.begin(), shown.end(), [&](const ShownFinding& item) {
            return item.finding == fix.finding;
        });
        if (source != shown.end()) {
            mend->diagnostics.push_back(source->diagnostic);
        }
    }
    // Sure mends first: an editor's "apply the fix" takes the first preferred one.
    std::stable_partition(mends.begin(), mends.end(), [](const Mend& mend) { return mend.fix->sure; });
    for (Mend& mend : mends) {
        Json action = {{"title", mend.fix->title},
                       {"kind", kQuickFix},
                       {"diagnostics", std::move(mend.diagnostics)},
                       {"edit", WorkspaceEdit(document, query.uri,
                                              TextEdits(document, std::span(mend.fix, 1), settings.encoding),
                                              settings)}};
        if (mend.fix->sure) {
            action["isPreferred"] = true;
        }
        actions.push_back(std::move(action));
    }
}

} // namespace

Json CodeActionKinds() {
    return Json::array({kQuickFix, kFixAll});
}

Json CodeActions(const TextDocument& document, const MenuAnalysis& analysis, const CodeActionQuery& query,
                 const AnalysisOptions& options, const SessionSettings& settings) {
    const engine::fixes::FixOptions fixOptions{options.linesOnly, options.menuLimit, options.profile};
    Json actions = Json::array();
    if (Wanted(query.only, kQuickFix)) {
        AddQuickFixes(actions, document, analysis, query, fixOptions, settings);
    }
    // Every mend of the file is worked out only when the client asks for this kind by name (an editor's
    // fix-on-save does): editors ask for the quick fixes at every move of the cursor.
    if (query.only.is_array() && Wanted(query.only, kFixAll)) {
        std::vector<TextFinding> findings;
        for (const engine::Finding& finding : analysis.lineFindings) {
            findings.push_back(engine::fixes::TextFindingOf(finding));
        }
        for (const engine::game::GameFinding& finding : analysis.gameFindings) {
            findings.push_back(engine::fixes::TextFindingOf(finding));
        }
        const std::vector<Fix> chosen =
            engine::fixes::ChosenFixes(engine::fixes::FixesFor(document.text(), findings, fixOptions));
        if (!chosen.empty()) {
            actions.push_back(
                {{"title", "Make every sure fix of the file"},
                 {"kind", kFixAll},
                 {"edit", WorkspaceEdit(document, query.uri, TextEdits(document, chosen, settings.encoding),
                                        settings)}});
        }
    }
    return actions;
}

} // namespace quorvel::cli::lsp
