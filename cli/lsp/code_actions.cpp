#include "cli/lsp/code_actions.h"

namespace quorvel::cli::lsp {

Json CodeActionKinds() {
    return Json::array({"quickfix"});
}

Json CodeActions(const TextDocument& document, const MenuAnalysis& analysis, const Range& range,
                 const SessionSettings& settings) {
    // The engine carries no mends yet: nothing to offer.
    (void)document;
    (void)analysis;
    (void)range;
    (void)settings;
    return Json::array();
}

} // namespace quorvel::cli::lsp
