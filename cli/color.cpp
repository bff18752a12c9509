#include "cli/color.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#define QUORVEL_ISATTY _isatty
#define QUORVEL_FILENO _fileno
#else
#include <unistd.h>
#define QUORVEL_ISATTY isatty
#define QUORVEL_FILENO fileno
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
    if (noColor != nullptr && *noColor != '\0') {
        return false;
    }
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") {
        return false;
    }
    return QUORVEL_ISATTY(QUORVEL_FILENO(out)) != 0;
}

} // namespace quorvel::cli
