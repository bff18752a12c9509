#pragma once

#include <string>
#include <string_view>

namespace quorvel::cli {

// Text from a menu on its way to a terminal. A menu's bytes must not steer the terminal: an escape
// sequence could erase a finding or print a false verdict, a carriage return could overwrite a line, and a
// direction control could show a name reversed. Such bytes are shown as visible marks instead: control
// characters (C0 but tab, DEL, stray bytes 0x80 to 0x9F) as \xNN, C1 characters and direction controls as
// <U+XXXX>. Everything else passes unchanged, also bytes that are not UTF-8.
class TerminalText {
public:
    enum class LineBreaks {
        Kept,   // a report: its line feeds and CR LF pairs break lines; a lone carriage return is marked
        Marked, // one line per finding: every line break inside the text is marked
    };

    explicit TerminalText(LineBreaks lineBreaks) : m_lineBreaks(lineBreaks) {}

    // Appends the marked form of `bytes` to `out`. Text may come in pieces: a character or a CR LF cut at
    // the end of a piece is held back until the next one.
    void feed(std::string_view bytes, std::string& out);
    // The input has ended: what was held back, marked.
    void finish(std::string& out);

private:
    // Marks the bytes of `bytes` up to where a cut character or CR LF may begin; returns where that is.
    std::size_t markUpToCut(std::string_view bytes, std::string& out) const;

    LineBreaks m_lineBreaks;
    std::string m_held;
};

// `text` as one line on a terminal: every control character marked, line breaks included.
std::string TerminalLine(std::string_view text);

} // namespace quorvel::cli
