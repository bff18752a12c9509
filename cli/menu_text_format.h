#pragma once

#include "cli/output_format.h"
#include "platform/text/text_encoding.h"

#include <memory>
#include <string>

namespace quorvel::cli {

// A format whose menu texts (the report's lines, the game's findings and tree) reach it converted to
// UTF-8 from the code page the menu was saved in, for --encoding. The checker's own texts are UTF-8
// already and stay as they are; so do the file names, which are the system's, not the menu's.
class MenuTextFormat final : public OutputFormat {
public:
    explicit MenuTextFormat(std::unique_ptr<OutputFormat> format) : m_format(std::move(format)) {}

    // How the texts of the next file are read; set before its beginFile.
    void setEncoding(const text::ReportEncoding& encoding) { m_encoding = encoding; }

    bool needsFindings() const override { return m_format->needsFindings(); }
    void beginFile(std::string_view shownPath) override;
    void problem(const engine::Finding& finding, std::string_view message) override;
    void gameFinding(const engine::game::GameFinding& finding) override;
    void gameRead(const engine::game::GameReading& reading) override;
    void endFile() override;
    bool lastLineEnded() const override;
    void finish() override;
    void replace(std::string_view text) override;
    void append(std::string_view text) override;
    void refresh() override;
    int writeError() const override { return m_format->writeError(); }
    void follow(engine::RunControl* run) override { m_format->follow(run); }

private:
    // Passes on what is held of a line the report has not ended yet.
    void release();

    std::unique_ptr<OutputFormat> m_format;
    text::ReportEncoding m_encoding;
    // The report's text after its last line feed: a character of a double-byte code page, or a UTF-8
    // sequence, may be cut there.
    std::string m_held;
};

} // namespace quorvel::cli
