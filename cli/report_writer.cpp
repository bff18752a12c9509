#include "cli/report_writer.h"

namespace quorvel::cli {

void ReportWriter::append(std::string_view text) {
    m_pending += text;
    if (m_pending.size() >= kFlushSize) {
        flush();
    }
}

void ReportWriter::flush() {
    if (!m_pending.empty()) {
        std::fwrite(m_pending.data(), 1, m_pending.size(), m_out);
        m_pending.clear();
    }
    std::fflush(m_out);
}

} // namespace quorvel::cli
