#pragma once

#include "cli/output_format.h"
#include "cli/terminal_text.h"

#include <cstdio>
#include <span>
#include <string>

namespace quorvel::cli {

// Streams the report to a file as the engine writes it, byte for byte. A terminal has nothing to refresh,
// so the report goes out in large pieces and at the end. Reports of several files follow one another with
// one empty line between them: the writer ends the last line of the one before (CR LF) when the report
// itself did not, and adds an empty line. On a terminal, what could steer it is shown as marks (see
// TerminalText); to a file or a pipe the report goes byte for byte.
class ReportWriter final : public OutputFormat {
public:
    explicit ReportWriter(std::FILE* out, bool terminal = false) : m_out(out), m_terminal(terminal) {}
    ~ReportWriter() override { flush(); }
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    bool needsFindings() const override { return false; }
    void beginFile(std::string_view shownPath) override;
    // The report already tells of a file that cannot be opened.
    void problem(const engine::Finding&, std::string_view) override {}
    void finish() override;
    bool lastLineEnded() const override { return m_lastTwo[1] == '\n'; }

    void replace(std::string_view text) override { append(text); }
    void append(std::string_view text) override;
    // Streamed piece by piece: a long line goes straight out.
    void appendPieces(std::span<const std::string_view> pieces) override {
        for (std::string_view piece : pieces) {
            append(piece);
        }
    }
    void flush();

private:
    static constexpr std::size_t kFlushSize = 64 * 1024;
    std::FILE* m_out;
    bool m_terminal;
    TerminalText m_marks{TerminalText::LineBreaks::Kept};
    std::string m_pending;
    bool m_wroteReport = false;
    char m_lastTwo[2] = {'\0', '\0'}; // the last two bytes written, to see whether a line is open
};

} // namespace quorvel::cli
