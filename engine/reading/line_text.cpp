#include "engine/reading/line_text.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorvel::engine {

namespace {

// Below this a line grows as any string does: the buffer's few pages cost nothing worth saving.
constexpr std::size_t kLongLine = 4 * 1024 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// Asks for huge pages on the untouched part of a fresh buffer, the whole 2 MiB pages inside it. Only a hint:
// where it is refused the pages are ordinary ones.
void AdviseHugePages([[maybe_unused]] char* begin, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kHugePage - 1) / kHugePage * kHugePage;
    const auto last = (reinterpret_cast<std::uintptr_t>(begin) + size) / kHugePage * kHugePage;
    if (first < last) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}

} // namespace

void AppendLineText(std::string& line, std::string_view bytes) {
    const std::size_t needed = line.size() + bytes.size();
    if (needed > line.capacity() && needed >= kLongLine) {
        // A new buffer whose pages are advised before the copy touches them. Pages are cleared by the system
        // only when first written, so a buffer four times as large costs no more than the part used, and the
        // bytes copied from one buffer to the next, a third of the line at most, stay few.
        std::string grown;
        try {
            grown.reserve(std::max(needed, 4 * line.capacity()));
        } catch (const std::bad_alloc&) {
            grown.reserve(needed + needed / 2);
        }
        AdviseHugePages(grown.data(), grown.capacity());
        grown.assign(line);
        line.swap(grown);
    }
    line.append(bytes);
}

void ReleaseLongLineText(std::string& line) {
    if (line.capacity() >= kLongLine) {
        std::string().swap(line);
    } else {
        line.clear();
    }
}

} // namespace quorvel::engine
