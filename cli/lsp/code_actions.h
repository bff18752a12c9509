#pragma once

#include "cli/lsp/menu_analysis.h"
#include "cli/lsp/protocol.h"
#include "cli/lsp/text_document.h"

namespace quorvel::cli::lsp {

// The kinds of code action the server offers.
Json CodeActionKinds();

// The mends of the findings in `range`, as code actions the editor applies.
Json CodeActions(const TextDocument& document, const MenuAnalysis& analysis, const Range& range,
                 const SessionSettings& settings);

} // namespace quorvel::cli::lsp
