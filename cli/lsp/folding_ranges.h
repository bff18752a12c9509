#pragma once

#include "cli/lsp/menu_analysis.h"
#include "cli/lsp/protocol.h"

namespace quorvel::cli::lsp {

// A fold for every { ... } over more than one line, from the line of the { to the line before its }, so
// that the } stays in sight; a { that nothing closes folds to the end of the text.
Json FoldingRanges(const MenuAnalysis& analysis, std::size_t lineCount);

} // namespace quorvel::cli::lsp
