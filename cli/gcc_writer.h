#pragma once

#include "cli/output_format.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace quorvel::cli {

// One line per finding, in the form compilers use and editors and CI jump from:
// FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE], the severity error, warning or note (the line rules give
// errors only). With colour, the parts are marked as GCC marks them.
class GccWriter final : public OutputFormat {
public:
    GccWriter(std::FILE* out, bool color) : m_out(out), m_color(color) {}

    bool needsFindings() const override { return true; }
    void beginFile(std::string_view shownPath) override;
    void problem(const engine::Finding& finding, std::string_view message) override;
    void gameFinding(const engine::game::GameFinding& finding) override;

private:
    void writeLine(std::int64_t line, std::int64_t column, engine::game::Severity severity,
                   std::string_view message, std::string_view code);

    std::FILE* m_out;
    bool m_color;
    std::string m_path; // with its control characters marked
};

} // namespace quorvel::cli
