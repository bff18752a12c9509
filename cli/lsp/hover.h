#pragma once

#include "cli/lsp/menu_analysis.h"
#include "cli/lsp/protocol.h"
#include "cli/lsp/text_document.h"

namespace quorvel::cli::lsp {

// What the game makes of the button under `position`: its label as drawn, its key, its command or the
// submenu it opens, and the menus on the way to it. Null when no button the game keeps is there.
Json Hover(const TextDocument& document, const MenuAnalysis& analysis, const Position& position,
           const SessionSettings& settings);

} // namespace quorvel::cli::lsp
