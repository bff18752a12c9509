#pragma once

#include "cli/options.h"

#include <cstdio>

namespace quorvel::cli {

// Whether to colour what goes to `out`. Auto colours a terminal unless the user asked for no colour
// (NO_COLOR set and not empty, as no-color.org has it) or the terminal cannot show it (TERM=dumb).
bool ShouldUseColor(ColorMode mode, std::FILE* out);

// Whether `out` is a terminal (a console window on Windows; never a pipe, a file or the NUL device).
bool IsTerminal(std::FILE* out);

} // namespace quorvel::cli
