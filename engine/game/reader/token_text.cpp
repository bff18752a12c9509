#include "engine/game/reader/token_text.h"

namespace quorvel::engine::game {

std::string OneLine(std::string_view text) {
    constexpr std::size_t kShownBytes = 60;
    std::string shown;
    for (char c : text.substr(0, kShownBytes)) {
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            shown += c;
        }
    }
    if (text.size() > kShownBytes) {
        shown += "...";
    }
    return shown;
}

std::string Quoted(std::string_view text) {
    return "\"" + OneLine(text) + "\"";
}

} // namespace quorvel::engine::game
