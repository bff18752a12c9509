/*
 * Decides whether output is coloured: Always and Never win outright, while Auto refuses for a
 * non-empty NO_COLOR or TERM=dumb before asking whether the stream is a terminal.
 */
#include "cli/color.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include "cli/windows_console.h"
#else
#include <unistd.h>
#endif

namespace quorvel::cli {

bool ShouldUseColor(ColorMode mode, std::FILE* out) {
    switch (mode) {
    case ColorMode::Always:
        return true;
    case ColorMode::Never:
        return false;
    case ColorMode::Auto:
        break;
    }
    const char* noColor = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as unset, so NO_COLOR= still allows colour.
    if (noColor != nullptr && *noColor != '\0') {
        return false;
    }
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") {
        return false;
    }
#ifdef _WIN32
    return windows::EnableConsoleColor(out);
#else
    return IsTerminal(out);
#endif
}

bool IsTerminal(std::FILE* out) {
#ifdef _WIN32
    return windows::IsConsole(out);
#else
    return isatty(fileno(out)) != 0;
#endif
}

} // namespace quorvel::cli
