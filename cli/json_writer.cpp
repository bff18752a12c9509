/*
 * Writes one JSON document for a whole run, piece by piece. The calls come in this order:
 * beginFile, then problem or gameFinding for each finding and gameRead, then endFile for each
 * file, and finish once at the end. m_firstFile and m_firstFinding decide whether a comma goes
 * before the next file or finding. m_file and m_game hold the current file's name and game,
 * already escaped by JsonString, which every string in the output goes through.
 */
#include "cli/json_writer.h"

#include "quorvel/text/utf8.h"

namespace quorvel::cli {

namespace {

// "\\u" and four hex digits: `high` gives the first two, the byte the last two.
void AppendEscaped(std::string& out, std::string_view high, unsigned int byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    out += high;
    out += kHex[(byte >> 4) & 0xFu];
    out += kHex[byte & 0xFu];
}

} // namespace

std::string JsonString(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    AppendEscaped(out, "00", c);
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // Only bytes from 0x80 up reach here. A whole valid multibyte sequence is copied as it
        // stands, and a length of zero marks an invalid start.
        if (const std::size_t length = engine::Utf8SequenceAt(bytes.substr(i)).length; length > 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // A byte outside UTF-8 becomes the lone surrogate U+DC80 to U+DCFF, which no character is: a
            // reader tells it from the character of the same number and gets the byte back (as Python's
            // "surrogateescape" does).
            AppendEscaped(out, "dc", c);
            ++i;
        }
    }
    out += '"';
    return out;
}

void JsonWriter::beginFile(std::string_view shownPath) {
    m_file = JsonString(shownPath);
    // Only the first file opens the outer object and its "files" array; each later file starts
    // with a comma.
    write((m_firstFile ? "{\"files\":[{\"file\":" : ",{\"file\":") + m_file + ",\"findings\":[");
    m_firstFile = false;
    m_firstFinding = true;
    // Cleared so that a file with no gameRead call does not inherit a "game" key from the file
    // before it.
    m_game.clear();
}

void JsonWriter::problem(const engine::Finding& finding, std::string_view message) {
    writeEntry(finding.line, finding.column, engine::FindingCode(finding.kind), "error", message,
               engine::FindingHelpId(finding.kind));
}

void JsonWriter::gameFinding(const engine::game::GameFinding& finding) {
    writeEntry(finding.place.line, finding.place.column, engine::game::GameFindingCode(finding.kind),
               engine::game::SeverityName(engine::game::GameFindingSeverity(finding.kind)), finding.message,
               engine::game::GameFindingHelpId(finding.kind));
}

void JsonWriter::writeEntry(std::int64_t line, std::int64_t column, std::string_view code,
                            std::string_view severity, std::string_view message, std::string_view helpId) {
    std::string entry = m_firstFinding ? "{" : ",{";
    m_firstFinding = false;
    entry += "\"file\":" + m_file;
    entry += ",\"line\":" + std::to_string(line);
    entry += ",\"column\":" + std::to_string(column);
    entry += ",\"code\":" + JsonString(code);
    entry += ",\"severity\":" + JsonString(severity);
    entry += ",\"message\":" + JsonString(message);
    entry += ",\"help\":" + JsonString("readme.html#" + std::string(helpId));
    entry += '}';
    write(entry);
}

void JsonWriter::gameRead(const engine::game::GameReading& reading) {
    m_game = JsonString(reading.profile->name);
}

void JsonWriter::endFile() {
    write(m_game.empty() ? "]}" : "],\"game\":" + m_game + "}");
}

void JsonWriter::finish() {
    // With no file checked, the whole document is written here. Otherwise this closes the files
    // array and the outer object that the first beginFile opened.
    write(m_firstFile ? "{\"files\":[]}\n" : "]}\n");
}

} // namespace quorvel::cli
