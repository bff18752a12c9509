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
    if (writeError() != 0) {
        return; // the run ends: nothing more reaches the output
    }
    if (text.size() >= 2) {
        m_lastTwo[0] = text[text.size() - 2];
        m_lastTwo[1] = text.back();
    } else if (text.size() == 1) {
        m_lastTwo[0] = m_lastTwo[1];
        m_lastTwo[1] = text.back();
    }
    if (m_terminal) {
        m_marks.feed(text, m_pending);
    } else if (text.size() >= kFlushSize) {
        // A long line shown whole goes straight out, not copied into the pending text first.
        flush();
        writeOut(m_out, text);
        return;
    } else {
        m_pending += text;
    }
    if (m_pending.size() >= kFlushSize) {
        flush();
    }
}

void ReportWriter::finish() {
    if (m_terminal) {
        m_marks.finish(m_pending);
    }
    flush();
}

void ReportWriter::flush() {
    if (!m_pending.empty()) {
        writeOut(m_out, m_pending);
        m_pending.clear();
    }
    flushOut(m_out);
}

} // namespace quorvel::cli
