/*
 * Turns the built-in HTML help page into terminal text and lists the finding codes.
 * HelpSectionText finds the heading that carries a given id and cuts the page from there to the
 * next heading of the same or a higher level. It then walks that slice element by element:
 * PlainText drops nested tags and reads the five entities, and Wrapped refills the words to kWidth
 * columns. CodeList and CodeSummary each emit one line per code from engine::FindingCodes(),
 * padding the severity to nine columns so the columns line up.
 */
#include "cli/help_page.h"

#include <algorithm>
#include <cstddef>

namespace quorvel::cli {

namespace {

constexpr std::size_t kWidth = 78;
constexpr std::string_view kExampleIndent = "    ";

struct Entity {
    std::string_view name;
    char byte;
};
// Only these five entities are read; any other '&' is copied as it stands.
constexpr Entity kEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}};

// The text of `html` with its tags left out and its entities read.
std::string PlainText(std::string_view html) {
    std::string text;
    std::size_t at = 0;
    while (at < html.size()) {
        if (html[at] == '<') {
            const std::size_t end = html.find('>', at);
            // An unclosed '<' drops the rest of the text.
            at = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        if (html[at] == '&') {
            const auto entity =
                std::find_if(std::begin(kEntities), std::end(kEntities),
                             [&](const Entity& e) { return html.substr(at).starts_with(e.name); });
            if (entity != std::end(kEntities)) {
                text += entity->byte;
                at += entity->name.size();
                continue;
            }
        }
        text += html[at++];
    }
    return text;
}

// The words of `text`, filled into lines of at most kWidth columns after `indent`.
std::string Wrapped(std::string_view text, std::string_view indent) {
    std::string out;
    std::size_t lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = text.find_first_of(" \t\r\n", start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view word = text.substr(start, end - start);
        // A word moves to a new line only when the current line already holds one. So a word
        // longer than kWidth still gets a line to itself, and no empty line comes before it.
        if (lineLength > 0 && lineLength + 1 + word.size() > kWidth) {
            out += '\n';
            lineLength = 0;
        }
        if (lineLength == 0) {
            out += indent;
            lineLength = indent.size();
        } else {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        at = end;
    }
    // The result always ends in a line feed, even for text with no words.
    return out + "\n";
}

// The element that starts at `at` (a tag such as "<p class=...>"): its name, in lower case as the page
// writes it.
std::string_view TagName(std::string_view html, std::size_t at) {
    // For a closing tag such as "</p>", the name comes back as "/p".
    const std::size_t end = html.find_first_of(" >", at + 1);
    return html.substr(at + 1, (end == std::string_view::npos ? html.size() : end) - at - 1);
}

} // namespace

std::optional<std::string> HelpSectionText(std::string_view html, std::string_view id) {
    const std::string anchor = "id=\"" + std::string(id) + "\"";
    const std::size_t anchorAt = html.find(anchor);
    if (anchorAt == std::string_view::npos) {
        return std::nullopt;
    }
    // The tag holding the id is the last '<' before it, so the id must sit on the heading itself.
    // An id on any other element yields nothing.
    const std::size_t start = html.rfind('<', anchorAt);
    const std::string_view heading = TagName(html, start);
    if (heading != "h2" && heading != "h3") {
        return std::nullopt;
    }
    // The section runs to the next heading of its level or above.
    std::size_t end = html.size();
    for (std::string_view next : {"<h2", "<h3", "</body"}) {
        // An h2 section takes in its h3 subsections, while an h3 section stops at the next h3 or
        // h2. Each search starts past `start` so the heading does not end its own section.
        if (next == "<h3" && heading == "h2") {
            continue;
        }
        end = std::min(end, html.find(next, start + 1));
    }
    const std::string_view section = html.substr(start, end - start);

    std::string text;
    std::size_t at = 0;
    while (at < section.size()) {
        at = section.find('<', at);
        if (at == std::string_view::npos) {
            break;
        }
        const std::string_view name = TagName(section, at);
        const std::string closing = "</" + std::string(name) + ">";
        const std::size_t contentStart = section.find('>', at);
        const std::size_t close = section.find(closing, at);
        if (contentStart == std::string_view::npos || close == std::string_view::npos ||
            (name != "h2" && name != "h3" && name != "p" && name != "pre" && name != "li")) {
            // An element other than these five, or one without its closing tag, is stepped over by
            // its opening tag only. That way list items inside a <ul> are still reached.
            at = contentStart == std::string_view::npos ? section.size() : contentStart + 1;
            continue;
        }
        const std::string content = PlainText(section.substr(contentStart + 1, close - contentStart - 1));
        // Wrapped output already ends in a line feed, so this extra one leaves a blank line
        // between blocks. List items follow each other with no gap.
        if (!text.empty() && name != "li") {
            text += '\n';
        }
        if (name == "pre") {
            // Examples keep their lines and spaces: they are what the user types.
            std::size_t lineStart = 0;
            while (lineStart < content.size()) {
                std::size_t lineEnd = content.find('\n', lineStart);
                lineEnd = lineEnd == std::string::npos ? content.size() : lineEnd;
                text += kExampleIndent;
                text.append(content, lineStart, lineEnd - lineStart);
                text += '\n';
                lineStart = lineEnd + 1;
            }
        } else if (name == "li") {
            text += "  - " + Wrapped(content, "");
        } else {
            text += Wrapped(content, "");
        }
        at = close + closing.size();
    }
    return text;
}

std::string CodeList() {
    std::size_t idWidth = 0;
    for (const engine::FindingCodeInfo& info : engine::FindingCodes()) {
        // The widest help id sets the column where the summaries start in CodeList.
        idWidth = std::max(idWidth, info.helpId.size());
    }
    std::string out;
    for (const engine::FindingCodeInfo& info : engine::FindingCodes()) {
        const std::string_view severity = engine::SeverityName(info.severity);
        out += std::string(info.code) + "  " + std::string(severity) + std::string(9 - severity.size(), ' ') +
               std::string(info.helpId) + std::string(idWidth + 2 - info.helpId.size(), ' ') +
               std::string(info.summary) + "\n";
    }
    return out;
}

std::string CodeSummary() {
    std::string out;
    for (const engine::FindingCodeInfo& info : engine::FindingCodes()) {
        const std::string_view severity = engine::SeverityName(info.severity);
        out += "  " + std::string(info.code) + "  " + std::string(severity) +
               std::string(9 - severity.size(), ' ') + std::string(info.summary) + "\n";
    }
    return out;
}

} // namespace quorvel::cli
