#pragma once

#include "cli/lsp/menu_analysis.h"
#include "cli/lsp/protocol.h"
#include "cli/lsp/text_document.h"

#include <string>

namespace quorvel::cli::lsp {

// What the client asks code actions for.
struct CodeActionQuery {
    std::string uri;
    Range range;
    Json only; // the kinds the client wants, or null for every kind
};

// The kinds of code action the server offers.
Json CodeActionKinds();

// The mends of the findings that `query.range` touches, as quick fixes the editor applies: a sure fix is the
// preferred action, a suggestion an ordinary one. Asked for the file's fix-all kind, one action that makes
// every sure fix of the text.
Json CodeActions(const TextDocument& document, const MenuAnalysis& analysis, const CodeActionQuery& query,
                 const AnalysisOptions& options, const SessionSettings& settings);

} // namespace quorvel::cli::lsp
