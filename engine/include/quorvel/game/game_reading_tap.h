#pragma once

#include "quorvel/game/game_reader.h"
#include "quorvel/reading/text_mode_reader.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace quorvel::engine::game {

// The game's reading of the very bytes a line check reads, so that every input is read once: a pipe or
// standard input cannot be read a second time, and a large file need not be. A small input is kept and read
// at the end; a larger one is read as it streams in, on a thread of its own, through a queue of a few blocks,
// so memory stays bounded by the tree whatever the size of the input.
class GameReadingTap final : public ByteTap {
public:
    // `sink` may be called on the reading thread, never after finish has returned.
    explicit GameReadingTap(GameReadOptions options = {}, GameFindingSink sink = {});
    ~GameReadingTap() override;
    GameReadingTap(const GameReadingTap&) = delete;
    GameReadingTap& operator=(const GameReadingTap&) = delete;

    void take(std::string_view bytes) override;
    bool wantsMore() const override;
    // The input has ended: the game's reading of everything taken. Throws what the reading threw (such as
    // std::bad_alloc).
    GameReading finish();

private:
    // Blocks handed from the run to the reading thread; the reading thread reads them as its byte source.
    class BlockQueue final : public ByteSource {
    public:
        // Declared, so that the enclosing class can hold one in an optional before its own definition ends.
        BlockQueue() noexcept {}
        // Waits while the queue is full; drops the bytes once the reader has stopped.
        void push(std::string_view bytes);
        void close();   // no more bytes will come
        void abandon(); // the reader needs no more
        bool abandoned() const { return m_abandoned.load(std::memory_order_relaxed); }
        std::size_t read(char* buffer, std::size_t capacity) override;

    private:
        static constexpr std::size_t kMaxQueued = 4 * TextModeReader::kDefaultBlockSize;
        std::mutex m_mutex;
        std::condition_variable m_changed;
        std::deque<std::string> m_blocks;
        std::size_t m_offset = 0; // bytes of the front block already read
        std::size_t m_queued = 0;
        bool m_closed = false;
        std::atomic<bool> m_abandoned{false};
    };

    // Below this an input is kept whole and read once it has ended: no thread, no queue.
    static constexpr std::size_t kKeptWhole = TextModeReader::kDefaultBlockSize;

    void startReadingThread();

    GameReadOptions m_options;
    GameFindingSink m_sink;
    std::string m_kept;
    std::optional<BlockQueue> m_queue;
    std::thread m_thread;
    GameReading m_reading;
    std::exception_ptr m_failure;
};

} // namespace quorvel::engine::game
