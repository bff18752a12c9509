#pragma once

#include "cli/lsp/menu_analysis.h"
#include "cli/lsp/protocol.h"
#include "cli/lsp/text_document.h"

namespace quorvel::cli::lsp {

// The menu tree as the game builds it, for the editor's outline: a symbol for every button, named by its
// label as drawn; a submenu's buttons inside it, its range running to the } that closes it. A client that
// cannot nest symbols gets a flat list with each button's menu as its container.
Json DocumentSymbols(const TextDocument& document, const MenuAnalysis& analysis, const std::string& uri,
                     const SessionSettings& settings);

} // namespace quorvel::cli::lsp
