#include "app/core/visible_marks.h"

#include <cstdio>

namespace quorvel::app::core {

namespace {

bool InRange(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

} // namespace

bool NeedsVisibleMark(char32_t c) {
    if (c < 0x20) {
        return c != '\t' && c != '\n' && c != '\r';
    }
    if (c < 0x7F) {
        return false;
    }
    return c == 0x7F || InRange(c, 0x80, 0x9F) // DEL and the C1 controls, NEL among them
           || c == 0xA0 || c == 0xAD           // no-break space, soft hyphen
           || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           c == 0x180E || c == 0x3164 || c == 0xFFA0 // invisible fillers and joiners
           || InRange(c, 0x2000, 0x200F) // spaces of other widths, zero-width characters, LRM, RLM
           || InRange(c, 0x2028, 0x202F) // line and paragraph separators, embeddings, overrides
           || InRange(c, 0x205F, 0x206F) // word joiner, invisible operators, isolates
           || c == 0x3000 || c == 0xFEFF || InRange(c, 0xFFF9, 0xFFFB) || InRange(c, 0xE0000, 0xE007F);
}

std::string VisibleMark(char32_t c) {
    switch (c) {
    case 0xA0:
        return "<NBSP>";
    case 0x0B:
        return "<VT>";
    case 0x0C:
        return "<FF>";
    default:
        break;
    }
    char mark[16];
    std::snprintf(mark, sizeof mark, "<U+%04X>", static_cast<unsigned>(c));
    return mark;
}

} // namespace quorvel::app::core
