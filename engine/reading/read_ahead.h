#pragma once

#include "quorvel/reading/text_mode_reader.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvel::engine {

struct ReadAheadBlock {
    unsigned char* data;  // `front` writable bytes before it, `back` readable bytes after its end
    std::size_t size;     // 0 at the end of the input
    std::size_t sequence; // counts the blocks from 0
    std::size_t slot;     // which of ReadAhead::slotCount(source) buffers holds it
    bool onHelper;        // read on the helper thread
    std::size_t lead;     // on the helper: blocks read ahead that the caller has not finished with
};

// Reads a source in blocks ahead of its caller. With a file, a helper thread copies the next blocks out of
// the operating system's cache while the caller scans the one before; any other source is read in next, on
// the caller's thread. Either way the caller sees the same blocks.
class ReadAhead {
public:
    using Block = ReadAheadBlock;
    // Work on a block as soon as it is read, on the thread that read it, before the caller sees the block.
    using Prepare = std::function<void(const Block&)>;

    // With `readAhead` false, or when the source is not worth it, every block is read in next.
    ReadAhead(ByteSource& source, std::size_t blockSize, std::size_t front, std::size_t back, bool readAhead,
              Prepare prepare = {});
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block. The block returned before stays as it is until the call after this one, so that the
    // caller can carry bytes from it into this one's front.
    Block next();

    // How many blocks a reader keeps at once.
    static std::size_t slotCount(bool readingAhead);

private:
    unsigned char* slot(std::size_t sequence);
    void readOnHelper();

    ByteSource& m_source;
    Prepare m_prepare;
    std::size_t m_blockSize;
    std::size_t m_front;
    std::size_t m_stride;
    std::size_t m_slots;
    std::vector<unsigned char> m_memory;
    std::vector<std::size_t> m_sizes; // per slot, the size of the block in it
    std::size_t m_taken = 0;          // blocks the caller has taken

    // Shared with the helper under m_mutex. Each side sleeps only when it must, and the caller wakes the
    // helper only once half of the slots are free again: a wake-up costs more than reading a block.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_produced = 0; // blocks the helper has read
    std::size_t m_released = 0; // blocks the caller is done with
    bool m_helperWaiting = false;
    bool m_callerWaiting = false;
    bool m_stopping = false;
    std::thread m_helper;
};

} // namespace quorvel::engine
