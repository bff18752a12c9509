#include "engine/finding_locator.h"

#include "engine/lead.h"

namespace quorvel::engine {

namespace {

constexpr bool IsOutsideStrings(std::int64_t q) {
    return q == 0 || q == 2 || q == 4 || q == 6;
}

constexpr bool IsBetweenStrings(std::int64_t q) {
    return q == 2 || q == 4 || q == 6;
}

} // namespace

std::int64_t LineFindingColumn(FindingKind kind, std::string_view line) {
    std::int64_t quotes = 0;
    std::int64_t lastQuote = 0;
    unsigned char prev = '\0';
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const auto column = static_cast<std::int64_t>(i) + 1;
        if (c == '"') {
            ++quotes;
            lastQuote = column;
        } else if (c == '/' && prev == '/' && IsOutsideStrings(quotes)) {
            break; // nothing in a comment is judged
        } else if (!IsNeutral(c)) {
            if (kind == FindingKind::TextBefore && quotes == 0) {
                return column;
            }
            if (kind == FindingKind::TextOutside && IsBetweenStrings(quotes)) {
                return column;
            }
        }
        prev = c;
    }
    return kind == FindingKind::QuoteCount ? lastQuote : 0;
}

std::optional<BracePosition> LocateBracketFinding(FindingKind kind, std::int64_t finalDepth,
                                                  TextModeReader& input) {
    std::optional<BracePosition> found;
    std::int64_t depth = 0;
    std::int64_t line = 1;
    std::int64_t column = 0;
    std::int64_t quotes = 0;
    bool inComment = false;
    unsigned char prev = '\0';
    for (std::string_view block = input.next(); !block.empty(); block = input.next()) {
        for (const char byte : block) {
            const auto c = static_cast<unsigned char>(byte);
            ++column;
            if (!inComment) {
                if (c == '"') {
                    ++quotes;
                } else if (IsOutsideStrings(quotes)) {
                    if (c == '{') {
                        ++depth;
                        if (kind == FindingKind::MissingRightBrace && depth == finalDepth) {
                            found = BracePosition{line, column};
                        }
                    } else if (c == '}') {
                        --depth;
                        if (kind == FindingKind::MissingLeftBrace && depth < 0) {
                            return BracePosition{line, column};
                        }
                    } else if (c == '/' && prev == '/') {
                        inComment = true;
                    }
                }
            }
            if (c == '\n') {
                ++line;
                column = 0;
                quotes = 0;
                inComment = false;
            }
            prev = c;
        }
    }
    return found;
}

} // namespace quorvel::engine
