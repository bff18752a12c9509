#pragma once

#include "cli/output_format.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace quorvel::cli {

// One JSON document for the whole run, written as the files are checked:
// {"files":[{"file":F,"findings":[{"file":F,"line":N,"column":N,"code":C,"severity":"error",
// "message":M,"help":"readme.html#ID"},...],"game":G},...]} and a line feed; "game" names the game the
// file was read as (cstrike, generic, ...), and is left out when the game's reading is off.
class JsonWriter final : public OutputFormat {
public:
    explicit JsonWriter(std::FILE* out) : m_out(out) {}

    bool needsFindings() const override { return true; }
    void beginFile(std::string_view shownPath) override;
    void problem(const engine::Finding& finding, std::string_view message) override;
    void gameFinding(const engine::game::GameFinding& finding) override;
    void gameRead(const engine::game::GameReading& reading) override;
    void endFile() override;
    void finish() override;

private:
    void writeEntry(std::int64_t line, std::int64_t column, std::string_view code, std::string_view severity,
                    std::string_view message, std::string_view helpId);
    void write(const std::string& text) { writeOut(m_out, text); }

    std::FILE* m_out;
    std::string m_file; // the current file's name, already a JSON string
    bool m_firstFile = true;
    bool m_firstFinding = true;
    std::string m_game; // the game the current file was read as, already a JSON string; empty: none
};

// `bytes` as a JSON string with its quotation marks. Valid UTF-8 passes unchanged; a byte that is not part
// of valid UTF-8 is written \udcXX (XX its value), a lone surrogate that no character is, so that nothing is
// lost and a byte is never taken for a character.
std::string JsonString(std::string_view bytes);

} // namespace quorvel::cli
