#include "cli/gcc_writer.h"

namespace quorvel::cli {

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kReset = "\x1b[0m";

} // namespace

void GccWriter::problem(const engine::Finding& finding, std::string_view message) {
    std::string line;
    line.reserve(m_path.size() + message.size() + 64);
    const auto mark = [&](std::string_view colour, std::string_view text) {
        if (m_color) {
            line += colour;
        }
        line += text;
        if (m_color) {
            line += kReset;
        }
    };
    mark(kBold, m_path + ':' + std::to_string(finding.line) + ':' + std::to_string(finding.column) + ':');
    line += ' ';
    mark(kBoldRed, "error:");
    line += ' ';
    line += message;
    line += " [";
    mark(kBoldRed, engine::FindingCode(finding.kind));
    line += "]\n";
    std::fwrite(line.data(), 1, line.size(), m_out);
}

} // namespace quorvel::cli
