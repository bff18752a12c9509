#include "engine/reading/read_ahead.h"

#include <exception>
#include <system_error>
#include <utility>

namespace quorvel::engine {

namespace {

// Enough blocks in flight that the helper sleeps rarely; two when the caller reads for itself.
constexpr std::size_t kHelperSlots = 16;
constexpr std::size_t kCallerSlots = 2;

} // namespace

std::size_t ReadAhead::slotCount(bool readingAhead) {
    return readingAhead ? kHelperSlots : kCallerSlots;
}

ReadAhead::ReadAhead(ByteSource& source, std::size_t blockSize, std::size_t front, std::size_t back,
                     bool readAhead, Prepare prepare)
    : m_source(source), m_prepare(std::move(prepare)), m_blockSize(blockSize), m_front(front),
      m_stride(front + blockSize + back), m_slots(slotCount(readAhead && source.worthReadingAhead())),
      m_memory(m_slots * m_stride), m_sizes(m_slots) {
    if (m_slots == kHelperSlots) {
        try {
            m_helper = std::thread([this] { readOnHelper(); });
        } catch (const std::system_error&) {
            // Without a second thread the reads happen in next: slower, the same blocks.
        }
    }
}

ReadAhead::~ReadAhead() {
    if (m_helper.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_helper.join();
    }
}

unsigned char* ReadAhead::slot(std::size_t sequence) {
    return m_memory.data() + (sequence % m_slots) * m_stride + m_front;
}

ReadAhead::Block ReadAhead::next() {
    const std::size_t sequence = m_taken++;
    if (!m_helper.joinable()) {
        const Block block{slot(sequence), m_source.read(reinterpret_cast<char*>(slot(sequence)), m_blockSize),
                          sequence,       sequence % m_slots,
                          false,          0};
        if (m_prepare) {
            m_prepare(block);
        }
        return block;
    }
    std::unique_lock lock(m_mutex);
    // Every block before the one returned last is free again.
    if (sequence >= 1) {
        m_released = sequence - 1;
        if (m_helperWaiting && m_produced - m_released <= m_slots / 2) {
            m_changed.notify_all();
        }
    }
    if (m_produced <= sequence) {
        m_callerWaiting = true;
        m_changed.wait(lock, [&] { return m_produced > sequence; });
        m_callerWaiting = false;
    }
    if (m_failure && m_sizes[sequence % m_slots] == 0) {
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
    return {slot(sequence), m_sizes[sequence % m_slots], sequence, sequence % m_slots, true, 0};
}

void ReadAhead::readOnHelper() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const std::size_t sequence = m_produced;
        if (sequence - m_released >= m_slots) {
            m_helperWaiting = true;
            m_changed.wait(lock, [&] { return m_stopping || sequence - m_released <= m_slots / 2; });
            m_helperWaiting = false;
            continue;
        }
        const std::size_t lead = sequence - m_released;
        // The caller touches neither this slot nor its size until m_produced counts it.
        lock.unlock();
        std::size_t size = 0;
        std::exception_ptr failure;
        try {
            size = m_source.read(reinterpret_cast<char*>(slot(sequence)), m_blockSize);
            if (m_prepare) {
                m_prepare({slot(sequence), size, sequence, sequence % m_slots, true, lead});
            }
        } catch (...) {
            // What the reading threw (out of memory, say) belongs to the caller, who gets it at this
            // block, which ends the input; on this thread it would end the process.
            failure = std::current_exception();
            size = 0;
        }
        lock.lock();
        m_failure = failure;
        m_sizes[sequence % m_slots] = size;
        m_produced = sequence + 1;
        if (m_callerWaiting) {
            m_changed.notify_all();
        }
        if (size == 0) {
            return;
        }
    }
}

} // namespace quorvel::engine
