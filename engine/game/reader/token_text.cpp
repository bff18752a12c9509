/*
 * Turns tokens into message text. Escaped writes line breaks and tabs as two-character escapes,
 * OneLine cuts the token with HeadForDisplay and then escapes it, and Quoted wraps that result in
 * quotation marks.
 */
#include "engine/game/reader/token_text.h"

#include "quorvel/text/utf8.h"

namespace quorvel::engine::game {

std::string Escaped(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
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
    return shown;
}

std::string OneLine(std::string_view text) {
    constexpr std::size_t kShownBytes = 60;
    // The cut is made on the raw bytes, before escaping, so each line break or tab that is kept
    // adds one more byte to what is shown.
    return Escaped(HeadForDisplay(text, kShownBytes));
}

std::string Quoted(std::string_view text) {
    return "\"" + OneLine(text) + "\"";
}

} // namespace quorvel::engine::game
