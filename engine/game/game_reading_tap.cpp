/*
 * Feeds a game reading with bytes as they arrive. take keeps small inputs whole in m_kept, and
 * finish reads them in one call. Once m_kept passes kKeptWhole, a reading thread tokenizes from a
 * bounded block queue, and later take calls push into that queue. The thread abandons the queue
 * when the game stops reading, which releases a blocked push and makes wantsMore false. finish
 * comes after the last take: it closes the queue, joins, and returns the reading or rethrows the
 * thread's exception.
 */
#include "quorvel/game/game_reading_tap.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvel::engine::game {

void GameReadingTap::BlockQueue::push(std::string_view bytes) {
    std::unique_lock lock(m_mutex);
    // An empty queue accepts a block of any size, so one push can exceed kMaxQueued. Later pushes
    // wait until read drains the queue below that limit.
    m_changed.wait(lock, [&] { return m_queued < kMaxQueued || abandoned(); });
    if (abandoned()) {
        return;
    }
    m_blocks.emplace_back(bytes);
    m_queued += bytes.size();
    m_changed.notify_all();
}

void GameReadingTap::BlockQueue::close() {
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

void GameReadingTap::BlockQueue::abandon() {
    const std::lock_guard lock(m_mutex);
    m_abandoned.store(true, std::memory_order_relaxed);
    m_blocks.clear();
    m_queued = 0;
    m_changed.notify_all();
}

std::size_t GameReadingTap::BlockQueue::read(char* buffer, std::size_t capacity) {
    std::unique_lock lock(m_mutex);
    // The call returns 0 only once the queue is empty and either closed or abandoned, which is how
    // the tokenizer sees the end of input. Example: with blocks of 6 and 6 bytes and capacity 10,
    // the first block is copied whole and popped, then 4 bytes of the second are copied and
    // m_offset stays 4.
    m_changed.wait(lock, [&] { return !m_blocks.empty() || m_closed || abandoned(); });
    std::size_t count = 0;
    while (count < capacity && !m_blocks.empty()) {
        const std::string& front = m_blocks.front();
        const std::size_t part = std::min(capacity - count, front.size() - m_offset);
        std::memcpy(buffer + count, front.data() + m_offset, part);
        count += part;
        m_offset += part;
        if (m_offset == front.size()) {
            m_queued -= front.size();
            m_blocks.pop_front();
            m_offset = 0;
        }
    }
    m_changed.notify_all();
    return count;
}

GameReadingTap::GameReadingTap(GameReadOptions options, GameFindingSink sink)
    : m_options(options), m_sink(std::move(sink)) {}

GameReadingTap::~GameReadingTap() {
    // This runs only when finish was never called. Abandoning makes the thread's pending read
    // return 0, so the thread ends and join returns.
    if (m_thread.joinable()) {
        m_queue->abandon();
        m_thread.join();
    }
}

void GameReadingTap::take(std::string_view bytes) {
    if (m_queue) {
        m_queue->push(bytes);
        return;
    }
    m_kept.append(bytes);
    if (m_kept.size() > kKeptWhole) {
        startReadingThread();
    }
}

bool GameReadingTap::wantsMore() const {
    return !m_queue || !m_queue->abandoned();
}

void GameReadingTap::startReadingThread() {
    m_queue.emplace();
    m_queue->push(m_kept);
    // Swapping with an empty string releases m_kept's storage, which clear need not do.
    std::string().swap(m_kept);
    m_thread = std::thread([this] {
        try {
            GameTokenizer tokens(*m_queue);
            m_reading = ReadAsGame(tokens, m_sink, m_options);
        } catch (...) {
            m_failure = std::current_exception(); // out of memory, say: finish rethrows it to the caller
        }
        // The game stopped reading (at a NUL byte, say): the run need not feed it any longer.
        m_queue->abandon();
    });
}

GameReading GameReadingTap::finish() {
    if (!m_queue) {
        return ReadAsGame(m_kept, m_sink, m_options);
    }
    m_queue->close();
    m_thread.join();
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    return std::move(m_reading);
}

} // namespace quorvel::engine::game
