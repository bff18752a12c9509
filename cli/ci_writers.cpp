#include "cli/ci_writers.h"

#include "cli/help_page.h"
#include "cli/json_writer.h"
#include "quorvel/text/utf8.h"
#include "quorvel/finding_codes.h"

#ifndef QUORVEL_VERSION
// Joined into the SARIF head by string-literal concatenation, so it must expand to a string
// literal.
#define QUORVEL_VERSION "unknown"
#endif

namespace quorvel::cli {

namespace {

// GitHub reads a workflow command's message up to the line's end, and its properties up to a comma.
std::string GithubEscaped(std::string_view text, bool property) {
    // Each byte is handled once, so a property "a,b:c" becomes "a%2Cb%3Ac" and a message "50%\nok"
    // becomes "50%25%0Aok"; a message keeps its commas and colons.
    std::string out;
    for (char c : text) {
        if (c == '%') {
            out += "%25";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else if (property && c == ':') {
            out += "%3A";
        } else if (property && c == ',') {
            out += "%2C";
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view GithubLevel(engine::Severity severity) {
    switch (severity) {
    case engine::Severity::Error:
        return "error";
    case engine::Severity::Warning:
        return "warning";
    case engine::Severity::Note:
        break;
    }
    // Note, and any value outside the three cases, falls through to GitHub's notice level.
    return "notice";
}

std::string_view CheckstyleSeverity(engine::Severity severity) {
    // Only Note is renamed, to info; the other severities keep engine::SeverityName's name.
    return severity == engine::Severity::Note ? "info" : engine::SeverityName(severity);
}

} // namespace

void CiWriter::problem(const engine::Finding& finding, std::string_view message) {
    // Line findings print the message the caller passes, not one held in the finding; game
    // findings print their own.
    write(engine::CodeInfoOf(finding.kind), finding.line, finding.column, message);
}

void CiWriter::gameFinding(const engine::game::GameFinding& finding) {
    write(engine::CodeInfoOf(finding.kind), finding.place.line, finding.place.column, finding.message);
}

std::string XmlAttribute(std::string_view text) {
    // Made valid UTF-8 first; bytes from 0x80 up then pass through the switch unchanged.
    const std::string valid = engine::ValidUtf8(text);
    std::string out;
    out.reserve(valid.size());
    for (char c : valid) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        // Tab, LF and CR become character references because an XML parser turns those characters
        // into spaces in attribute values, and references survive that.
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // XML 1.0 has no other control characters, not even as references.
            if (static_cast<unsigned char>(c) < 0x20) {
                // The byte is replaced by the UTF-8 bytes of U+FFFD, the replacement character.
                out += "\xEF\xBF\xBD";
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string UriReference(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        // "C:\dir\a b.txt" becomes "C%3A/dir/a%20b.txt": the backslashes turn into slashes, the
        // colon and the space are written %XX from their high and low nibbles.
        if (c == '\\') {
            out += '/';
        } else if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xFu];
        }
    }
    return out;
}

void CheckstyleWriter::beginFile(std::string_view shownPath) {
    CiWriter::beginFile(shownPath);
    // The XML declaration and the root open once, at the first file; each file gets its own
    // element, which endFile closes.
    if (!m_started) {
        put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"4.3\">\n");
        m_started = true;
    }
    put("<file name=\"" + XmlAttribute(shownPath) + "\">\n");
}

void CheckstyleWriter::write(const engine::FindingCodeInfo& info, std::int64_t line, std::int64_t column,
                             std::string_view message) {
    put("<error line=\"" + std::to_string(line) + "\" column=\"" + std::to_string(column) + "\" severity=\"" +
        std::string(CheckstyleSeverity(info.severity)) + "\" message=\"" + XmlAttribute(message) +
        "\" source=\"quorvel." + std::string(info.code) + "\"/>\n");
}

void CheckstyleWriter::finish() {
    // With no file begun the head is written here, so an empty run still gives a well-formed
    // document with an empty root.
    if (!m_started) {
        put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"4.3\">\n");
    }
    put("</checkstyle>\n");
}

void SarifWriter::start() {
    if (m_started) {
        return;
    }
    // Set first, so write and finish can both call start and only the first call prints the head.
    m_started = true;
    std::string head =
        "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\","
        "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"quorvel-check\",\"version\":\"" QUORVEL_VERSION
        "\",\"rules\":[";
    bool first = true;
    for (const engine::FindingCodeInfo& info : engine::FindingCodes()) {
        head += first ? "{" : ",{";
        first = false;
        head += "\"id\":" + JsonString(info.code) + ",\"name\":" + JsonString(info.helpId) +
                ",\"shortDescription\":{\"text\":" + JsonString(info.summary) + "}";
        // Help text is added only when the help page has a section for the code's help id.
        if (const std::optional<std::string> help = HelpSectionText(HelpPageHtml(), info.helpId)) {
            head += ",\"help\":{\"text\":" + JsonString(*help) + "}";
        }
        head += ",\"defaultConfiguration\":{\"level\":" + JsonString(engine::SeverityName(info.severity)) +
                "},\"properties\":{\"helpAnchor\":" + JsonString("readme.html#" + std::string(info.helpId)) +
                "}}";
    }
    head += "]}},\"results\":[";
    put(head);
}

void SarifWriter::write(const engine::FindingCodeInfo& info, std::int64_t line, std::int64_t column,
                        std::string_view message) {
    start();
    // Pointer difference into FindingCodes(), whose order the rules list follows; info must be an
    // element of that array for the index to name its rule.
    const auto ruleIndex = &info - engine::FindingCodes().data();
    // The comma goes before each result but the first, tracked across files by m_firstResult.
    std::string result = m_firstResult ? "{" : ",{";
    m_firstResult = false;
    result += "\"ruleId\":" + JsonString(info.code) + ",\"ruleIndex\":" + std::to_string(ruleIndex) +
              ",\"level\":" + JsonString(engine::SeverityName(info.severity)) +
              ",\"message\":{\"text\":" + JsonString(message) +
              "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":" +
              JsonString(UriReference(path())) + "},\"region\":{\"startLine\":" + std::to_string(line) +
              ",\"startColumn\":" + std::to_string(column) + "}}}]}";
    put(result);
}

void SarifWriter::finish() {
    start();
    // Closes results, the run, runs and the log; start comes first so a run without findings still
    // lists its tool and rules.
    put("]}]}\n");
}

void GithubWriter::write(const engine::FindingCodeInfo& info, std::int64_t line, std::int64_t column,
                         std::string_view message) {
    // Properties are escaped for commas and colons, the message only for %, CR and LF.
    put("::" + std::string(GithubLevel(info.severity)) + " file=" + GithubEscaped(path(), true) +
        ",line=" + std::to_string(line) + ",col=" + std::to_string(column) +
        ",title=" + std::string(info.code) + "::" + GithubEscaped(message, false) + "\n");
}

} // namespace quorvel::cli
