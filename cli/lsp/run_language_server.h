#pragma once

#include "cli/lsp/menu_analysis.h"

#include <cstdio>

namespace quorvel::cli::lsp {

// Serves the language server protocol: messages from `in`, answers to `out`, what ends the server early
// on `err`. Returns 0 after shutdown and exit; 1 when the client left without shutdown; 2 when the input
// was not framed as the protocol frames it, or the answers could not be written.
int RunLanguageServer(std::FILE* in, std::FILE* out, std::FILE* err, AnalysisOptions options);

} // namespace quorvel::cli::lsp
