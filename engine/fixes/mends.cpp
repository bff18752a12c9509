#include "engine/fixes/mends.h"

#include "engine/rules/line_rules.h"

#include <vector>

namespace quorvel::engine::fixes {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A line as the line rules read it: its quotation marks outside a comment, and where a comment starts.
struct LineMarks {
    std::vector<std::size_t> quotes;
    std::size_t end = 0; // where the counted part ends: a comment's start, or the line's end
    bool settled = true; // false when a byte the rules treat apart (0x1A, NUL) makes the line uncertain
};

LineMarks MarksOf(std::string_view line) {
    LineMarks marks;
    marks.end = line.size();
    unsigned char prev = 0;
    int count = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == kEndOfInputByte || c == 0) {
            marks.settled = false;
            return marks;
        }
        if (c == '"') {
            marks.quotes.push_back(i);
            ++count;
        } else if (startsComment(prev, c, count)) {
            marks.end = i - 1;
            break;
        }
        prev = c;
    }
    return marks;
}

std::size_t TrimEnd(std::string_view line, std::size_t from, std::size_t to) {
    while (to > from && IsBlank(line[to - 1])) {
        --to;
    }
    return to;
}

std::size_t TrimStart(std::string_view line, std::size_t from, std::size_t to) {
    while (from < to && IsBlank(line[from])) {
        ++from;
    }
    return from;
}

Fix MakeFix(const TextFinding& finding, std::uint64_t begin, std::uint64_t end, std::string replacement,
            bool sure, std::string title) {
    return Fix{finding, begin, end, std::move(replacement), sure, std::move(title)};
}

// The string left open is closed where its text ends, before the line break and the blanks after it.
std::optional<Fix> CloseQuote(const TextLines& lines, const TextFinding& finding) {
    const std::string_view line = lines.line(finding.line);
    const LineMarks marks = MarksOf(line);
    const std::size_t count = marks.quotes.size();
    if (!marks.settled || (count != 1 && count != 3 && count != 5)) {
        return std::nullopt;
    }
    const std::size_t textStart = marks.quotes.back() + 1;
    const std::size_t textEnd = TrimEnd(line, textStart, line.size());
    // A mark with nothing after it may as well open a text that goes on below, or close one from above.
    if (textEnd == textStart) {
        return std::nullopt;
    }
    const std::uint64_t at = lines.start(finding.line) + textEnd;
    return MakeFix(finding, at, at, "\"", true, "Close the quotation mark");
}

// An entry whose key and one other field are quoted on its line leaves one place for the unquoted run: the
// text between them or the command after them.
std::optional<Fix> QuoteField(const TextLines& lines, const TextFinding& finding) {
    const std::string_view line = lines.line(finding.line);
    const LineMarks marks = MarksOf(line);
    if (!marks.settled || marks.quotes.size() != 4) {
        return std::nullopt;
    }
    const std::size_t betweenStart = TrimStart(line, marks.quotes[1] + 1, marks.quotes[2]);
    const std::size_t afterStart = TrimStart(line, marks.quotes[3] + 1, marks.end);
    const bool textUnquoted = betweenStart < marks.quotes[2];
    const bool commandUnquoted = afterStart < marks.end;
    if (textUnquoted == commandUnquoted) {
        return std::nullopt;
    }
    const std::size_t from = textUnquoted ? betweenStart : afterStart;
    const std::size_t to = TrimEnd(line, from, textUnquoted ? marks.quotes[2] : marks.end);
    const std::string_view run = line.substr(from, to - from);
    for (const char c : run) {
        // A brace opens or closes a menu, and a control byte is no part of a text the author typed.
        if (c == '{' || c == '}' || (static_cast<unsigned char>(c) < 32 && c != '\t')) {
            return std::nullopt;
        }
    }
    const auto column = static_cast<std::size_t>(finding.column - 1);
    if (column < from || column >= to) {
        return std::nullopt;
    }
    const std::uint64_t at = lines.start(finding.line) + from;
    return MakeFix(finding, at, at + run.size(), "\"" + std::string(run) + "\"", true,
                   textUnquoted ? "Quote the text" : "Quote the command");
}

// Each { the line rules leave open is closed at the end, innermost first, indented as the line that opened
// it.
std::optional<Fix> CloseBraces(std::string_view text, const TextLines& lines, const TextFinding& finding) {
    std::vector<std::int64_t> open;
    for (std::int64_t number = 1; number <= lines.count(); ++number) {
        const std::string_view line = lines.line(number);
        const LineMarks marks = MarksOf(line);
        if (!marks.settled) {
            return std::nullopt;
        }
        int count = 0;
        for (std::size_t i = 0; i < marks.end; ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            count += c == '"' ? 1 : 0;
            if (!countsBrace(c, count)) {
                continue;
            }
            if (c == '{') {
                open.push_back(number);
            } else if (open.empty()) {
                return std::nullopt; // a } too many as well: where the braces belong is a guess
            } else {
                open.pop_back();
            }
        }
    }
    if (open.empty()) {
        return std::nullopt;
    }
    const std::string_view lineBreak = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string added;
    if (!text.empty() && text.back() != '\n') {
        added += lineBreak;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const std::string_view opening = lines.line(*it);
        added += opening.substr(0, TrimStart(opening, 0, opening.size()));
        added += '}';
        added += lineBreak;
    }
    return MakeFix(finding, text.size(), text.size(), added, true,
                   open.size() == 1 ? "Add the missing }" : "Add the missing } at the end");
}

// A guess: the byte at the finding's place, or its whole line when nothing else stands on it.
std::optional<Fix> RemoveByte(const TextLines& lines, const TextFinding& finding, char expected,
                              std::string title) {
    std::uint64_t at = 0;
    if (!lines.offsetOf(finding.line, finding.column, at)) {
        return std::nullopt;
    }
    const std::string_view line = lines.line(finding.line);
    const auto column = static_cast<std::size_t>(finding.column - 1);
    if (line[column] != expected) {
        return std::nullopt;
    }
    const bool alone =
        TrimStart(line, 0, column) == column && TrimEnd(line, column + 1, line.size()) == column + 1;
    const std::string_view whole = lines.lineWithBreak(finding.line);
    if (alone && !whole.empty() && whole.back() == '\n') {
        const std::uint64_t start = lines.start(finding.line);
        return MakeFix(finding, start, start + whole.size(), "", false, std::move(title));
    }
    return MakeFix(finding, at, at + 1, "", false, std::move(title));
}

} // namespace

std::optional<Fix> MendFor(std::string_view text, const TextLines& lines, const TextFinding& finding) {
    const std::string_view code = finding.code;
    if (code == "QV409") {
        if (!text.starts_with(kByteOrderMark)) {
            return std::nullopt;
        }
        return MakeFix(finding, 0, kByteOrderMark.size(), "", true, "Remove the byte order mark");
    }
    if (code == "QV101") {
        return CloseQuote(lines, finding);
    }
    if (code == "QV102" || code == "QV405") {
        return QuoteField(lines, finding);
    }
    if (code == "QV202" || code == "QV413") {
        return CloseBraces(text, lines, finding);
    }
    if (code == "QV201" || code == "QV401" || code == "QV402") {
        return RemoveByte(lines, finding, '}', "Remove this }");
    }
    if (code == "QV410") {
        return RemoveByte(lines, finding, '\0', "Remove the NUL byte");
    }
    return std::nullopt;
}

} // namespace quorvel::engine::fixes
