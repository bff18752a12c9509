/*
 * Writes go through `writeOut` and `flushOut`, which do nothing once a write has failed. The first
 * failure keeps `errno`, or EIO if the call left it zero, and asks the followed run to stop.
 */
#include "cli/output_format.h"

#include <cerrno>

namespace quorvel::cli {

void OutputFormat::writeOut(std::FILE* out, std::string_view text) {
    if (m_writeError != 0 || text.empty()) {
        return;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
        failed();
    }
}

void OutputFormat::flushOut(std::FILE* out) {
    if (m_writeError != 0) {
        return;
    }
    errno = 0;
    if (std::fflush(out) != 0) {
        failed();
    }
}

void OutputFormat::failed() {
    m_writeError = errno != 0 ? errno : EIO;
    if (m_run != nullptr) {
        m_run->stopRequested.store(true, std::memory_order_relaxed);
    }
}

} // namespace quorvel::cli
