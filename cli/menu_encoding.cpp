/*
 * Reads up to the sample size from the start of a menu and picks the encoding its texts are read
 * with. ReplayedSource then serves that start again ahead of the rest of the stream, so the
 * detection does not take bytes away from the checker.
 */
#include "cli/menu_encoding.h"

#include "platform/text/text_detection.h"

#include <algorithm>
#include <cstring>

namespace quorvel::cli {

std::string ReadMenuStart(engine::ByteSource& source) {
    std::string start(kEncodingSampleBytes, '\0');
    std::size_t filled = 0;
    while (filled < start.size()) {
        const std::size_t count = source.read(start.data() + filled, start.size() - filled);
        // A read of zero is taken as the end of the source, and the string is cut to what arrived.
        if (count == 0) {
            break;
        }
        filled += count;
    }
    start.resize(filled);
    return start;
}

text::ReportEncoding MenuEncoding(text::TextEncoding chosen, std::string_view start) {
    text::TextEncoding detected = text::TextEncoding::Automatic;
    if (chosen == text::TextEncoding::Automatic) {
        // Only automatic choice runs the detector, and only when some lines are not UTF-8;
        // otherwise detected stays Automatic for ResolveEncoding.
        if (const std::string lines = text::NonUtf8Lines(start); !lines.empty()) {
            detected = text::DetectedEncoding(lines, platform::detectLegacyEncoding(lines).value_or(""),
                                              platform::systemLegacyEncoding().value_or(""));
        }
    }
    text::ReportEncoding encoding = text::ResolveEncoding(chosen, detected);
    // The checker's own texts around the menu's are UTF-8: a code page named reads only what is not.
    encoding.utf8First = true;
    return encoding;
}

std::size_t ReplayedSource::read(char* buffer, std::size_t capacity) {
    if (m_replayed < m_start.size()) {
        const std::size_t count = std::min(capacity, m_start.size() - m_replayed);
        std::memcpy(buffer, m_start.data() + m_replayed, count);
        m_replayed += count;
        return count;
    }
    return m_rest.read(buffer, capacity);
}

} // namespace quorvel::cli
