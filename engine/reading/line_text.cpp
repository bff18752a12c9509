#include "engine/reading/line_text.h"

#include "quorvel/temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#define QUORVEL_LINE_SPILL 1
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorvel::engine {

namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;
// Bytes gathered before a write: a line read in small pieces costs few system calls.
constexpr std::size_t kSpillWrite = 256 * 1024;

// Asks for huge pages on the untouched part of a fresh buffer, the whole 2 MiB pages inside it. Only a hint:
// where it is refused the pages are ordinary ones.
void adviseHugePages([[maybe_unused]] char* begin, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kHugePage - 1) / kHugePage * kHugePage;
    const auto last = (reinterpret_cast<std::uintptr_t>(begin) + size) / kHugePage * kHugePage;
    if (first < last) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}

void appendTabsAsSpaces(std::string& out, std::string_view bytes, bool tabsAsSpaces) {
    const std::size_t start = out.size();
    out.append(bytes);
    if (tabsAsSpaces) {
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\t', ' ');
    }
}

// Appends to a text kept in memory past its head (no temporary file here): the buffer grows fourfold into a
// fresh one whose pages are advised before the copy touches them. Pages are cleared by the system only when
// first written, so the room costs no more than the part used, and the bytes copied from one buffer to the
// next, a third of the line at most, stay few.
void appendInMemory(std::string& text, std::string_view bytes, bool tabsAsSpaces) {
    const std::size_t needed = text.size() + bytes.size();
    if (needed > text.capacity() && needed >= kLineHeadBytes) {
        std::string grown;
        try {
            grown.reserve(std::max(needed, 4 * text.capacity()));
        } catch (const std::bad_alloc&) {
            grown.reserve(needed + needed / 2);
        }
        adviseHugePages(grown.data(), grown.capacity());
        grown.assign(text);
        text.swap(grown);
    }
    appendTabsAsSpaces(text, bytes, tabsAsSpaces);
}

// Tabs show as spaces up to a line's first counted quotation mark, and to its end once a comment starts
// before it, as the scan keeps them; followed from the line's start.
class TabsAsSpaces {
public:
    void apply(char* bytes, std::size_t size, bool write) {
        for (std::size_t i = 0; i < size && m_state != State::AfterQuote; ++i) {
            const char c = bytes[i];
            if (c == '\t') {
                if (write) {
                    bytes[i] = ' ';
                }
            } else if (m_state == State::BeforeQuote) {
                if (c == '"') {
                    m_state = State::AfterQuote;
                } else if (c == '/' && m_prev == '/') {
                    m_state = State::InComment;
                }
            }
            m_prev = c;
        }
    }

private:
    enum class State { BeforeQuote, InComment, AfterQuote };
    State m_state = State::BeforeQuote;
    char m_prev = '\0';
};

#if QUORVEL_LINE_SPILL
bool writeAll(int file, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(file, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}
#endif

} // namespace

LineSpill::~LineSpill() {
    clear();
}

void LineSpill::readAgainFrom(const ByteSource& input, std::uint64_t offset) {
    if (empty()) {
        m_input = &input;
        m_lineOffset = offset;
    }
}

std::size_t LineSpill::append(std::string_view bytes, bool tabsAsSpaces) {
    if (m_input != nullptr) {
        const std::size_t taken = bytes.size();
        while (!bytes.empty()) {
            const auto room = static_cast<std::size_t>(kSpillWrite - m_inInput % kSpillWrite);
            const std::string_view part = bytes.substr(0, room);
            m_inInputSum.add(part);
            m_inInput += part.size();
            bytes.remove_prefix(part.size());
            if (m_inInput % kSpillWrite == 0) {
                m_inInputSums.push_back(m_inInputSum.value());
                m_inInputSum = {};
            }
        }
        return taken;
    }
#if QUORVEL_LINE_SPILL
    if (m_file < 0) {
        m_file = OpenTemporaryFileDescriptor();
        if (m_file < 0) {
            return 0;
        }
        m_pending.reserve(kSpillWrite);
    }
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        const std::size_t part = std::min(bytes.size() - taken, kSpillWrite - m_pending.size());
        appendTabsAsSpaces(m_pending, bytes.substr(taken, part), tabsAsSpaces);
        taken += part;
        if (m_pending.size() == kSpillWrite && !flush()) {
            break;
        }
    }
    return taken;
#else
    (void)bytes;
    (void)tabsAsSpaces;
    return 0;
#endif
}

bool LineSpill::flush() {
#if QUORVEL_LINE_SPILL
    if (!writeAll(m_file, m_pending.data(), m_pending.size())) {
        // What part of it was written is cut off again: the file holds m_written bytes, the rest stays here.
        [[maybe_unused]] const int ignored = ftruncate(m_file, static_cast<off_t>(m_written));
        return false;
    }
    m_written += m_pending.size();
    m_pending.clear();
    return true;
#else
    return false;
#endif
}

int LineSpill::readBack(std::string_view head, const std::function<void(std::string_view)>& take) const {
    if (m_input != nullptr) {
        TabsAsSpaces tabs;
        std::string buffer(head);
        tabs.apply(buffer.data(), buffer.size(), false);
        buffer.assign(kSpillWrite, '\0');
        const std::uint64_t start = m_lineOffset + head.size();
        // Each part read again is checked against the bytes read first before it is shown: a file rewritten
        // during the check must not show what was never checked.
        for (std::uint64_t at = 0; at < m_inInput;) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(kSpillWrite, m_inInput - at));
            for (std::size_t filled = 0; filled < wanted;) {
                errno = 0;
                const std::int64_t got =
                    m_input->readAgain(start + at + filled, buffer.data() + filled, wanted - filled);
                if (got < 0) {
                    return errno != 0 ? errno : EIO;
                }
                if (got == 0) {
                    return kInputChanged; // shorter than it was
                }
                filled += static_cast<std::size_t>(got);
            }
            LineChecksum again;
            again.add(std::string_view(buffer.data(), wanted));
            const std::size_t part = static_cast<std::size_t>(at / kSpillWrite);
            const std::uint64_t expected =
                part < m_inInputSums.size() ? m_inInputSums[part] : m_inInputSum.value();
            if (again.value() != expected) {
                return kInputChanged;
            }
            tabs.apply(buffer.data(), wanted, true);
            take(std::string_view(buffer.data(), wanted));
            at += wanted;
        }
        return 0;
    }
#if QUORVEL_LINE_SPILL
    if (m_written > 0) {
        std::string buffer(kSpillWrite, '\0');
        for (std::uint64_t at = 0; at < m_written;) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(kSpillWrite, m_written - at));
            const ssize_t got = pread(m_file, buffer.data(), wanted, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return got < 0 ? errno : EIO;
            }
            take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            at += static_cast<std::uint64_t>(got);
        }
    }
#endif
    if (!m_pending.empty()) {
        take(m_pending);
    }
    return 0;
}

void LineSpill::clear() {
#if QUORVEL_LINE_SPILL
    if (m_file >= 0) {
        close(m_file);
        m_file = -1;
    }
#endif
    m_written = 0;
    std::string().swap(m_pending);
    m_input = nullptr;
    m_lineOffset = 0;
    m_inInput = 0;
    m_inInputSum = {};
    m_inInputSums.clear();
}

void LineSpill::swap(LineSpill& other) noexcept {
    std::swap(m_input, other.m_input);
    std::swap(m_lineOffset, other.m_lineOffset);
    std::swap(m_inInput, other.m_inInput);
    std::swap(m_inInputSum, other.m_inInputSum);
    m_inInputSums.swap(other.m_inInputSums);
    std::swap(m_file, other.m_file);
    std::swap(m_written, other.m_written);
    m_pending.swap(other.m_pending);
}

void appendLineText(std::string& head, LineSpill& spill, std::string_view bytes, bool tabsAsSpaces) {
    if (head.size() < kLineHeadBytes) {
        const std::size_t room = kLineHeadBytes - head.size();
        if (bytes.size() <= room) {
            appendTabsAsSpaces(head, bytes, tabsAsSpaces);
            return;
        }
        appendTabsAsSpaces(head, bytes.substr(0, room), tabsAsSpaces);
        bytes.remove_prefix(room);
    }
    // A head past its size means the spill could not take the line before.
    if (head.size() == kLineHeadBytes) {
        const std::size_t taken = spill.append(bytes, tabsAsSpaces);
        if (taken == bytes.size()) {
            return;
        }
        bytes.remove_prefix(taken);
    }
    if (!spill.empty()) {
        // The temporary file stopped taking the line: what it holds comes back into memory.
        const std::string kept = head;
        const int error =
            spill.readBack(kept, [&head](std::string_view part) { appendInMemory(head, part, false); });
        spill.clear();
        if (error != 0) {
            throw std::bad_alloc();
        }
    }
    appendInMemory(head, bytes, tabsAsSpaces);
}

void releaseLongLineText(std::string& head, LineSpill& spill) {
    spill.clear();
    if (head.capacity() >= kLineHeadBytes) {
        std::string().swap(head);
    } else {
        head.clear();
    }
}

} // namespace quorvel::engine
