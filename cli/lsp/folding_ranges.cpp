/*
 * Turns each brace pair of the analysis into a fold, skipping any that would cover one line or
 * none.
 */
#include "cli/lsp/folding_ranges.h"

namespace quorvel::cli::lsp {

Json FoldingRanges(const MenuAnalysis& analysis, std::size_t lineCount) {
    Json ranges = Json::array();
    for (const BracePair& pair : analysis.braces) {
        const std::int64_t start = pair.open.line - 1;
        const std::int64_t end = pair.close ? pair.close->line - 2 : static_cast<std::int64_t>(lineCount) - 1;
        if (end > start) {
            ranges.push_back({{"startLine", start}, {"endLine", end}});
        }
    }
    return ranges;
}

} // namespace quorvel::cli::lsp
