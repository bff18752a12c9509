#include "cli/report_writer.h"

namespace quorvel::cli {

void ReportWriter::beginFile(std::string_view) {
    if (m_wroteReport) {
        if (m_lastTwo[0] != '\r' || m_lastTwo[1] != '\n') {
            append("\r\n");
        }
        append("\r\n");
    }
    m_wroteReport = true;
}

void ReportWriter::append(std::string_view text) {
    if (text.size() >= 2) {
        m_lastTwo[0] = text[text.size() - 2];
        m_lastTwo[1] = text.back();
    } else if (text.size() == 1) {
        m_lastTwo[0] = m_lastTwo[1];
        m_lastTwo[1] = text.back();
    }
    if (text.size() >= kFlushSize) {
        // A long line shown whole goes straight out, not copied into the pending text first.
        flush();
        std::fwrite(text.data(), 1, text.size(), m_out);
        return;
    }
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
