/*
 * Feeds the text-mode reader raw bytes in blocks of several sizes and checks that the output is
 * the same for every size, including what happens at byte 0x1A and on a read that yields nothing.
 */
#include "quorvel/reading/text_mode_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::engine {
namespace {

using namespace std::string_literals;

// Appends blocks until next returns an empty one, which these tests take as the end of the input.
std::string ReadAll(const std::string& raw, std::size_t blockSize) {
    MemoryByteSource source(raw);
    TextModeReader reader(source, blockSize);
    std::string text;
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next()) {
        text += block;
    }
    return text;
}

struct Translation {
    std::string raw;
    std::string text;
};

class TextModeReading : public ::testing::TestWithParam<std::tuple<Translation, std::size_t>> {};

TEST_P(TextModeReading, TranslatesTheSameWhereverBlocksEnd) {
    const auto& [translation, blockSize] = GetParam();
    EXPECT_EQ(ReadAll(translation.raw, blockSize), translation.text);
}

// Combine pairs every translation with every block size: in "\r\r\n\r" the first carriage return
// stands alone, the pair becomes a line feed, and the last one stays; in "ab\r\x1A\n" the input
// stops at 0x1A, so the carriage return is never paired.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextModeReading,
    ::testing::Combine(::testing::Values(Translation{"a\r\nb\r\n", "a\nb\n"}, Translation{"a\rb\r", "a\rb\r"},
                                         Translation{"\r\r\n\r", "\r\n\r"}, Translation{"\r\n\r\n", "\n\n"},
                                         Translation{"ab\x1A\r\ncd", "ab"}, Translation{"ab\r\x1A\n", "ab\r"},
                                         Translation{"\x1A", ""}, Translation{"a\0b\r\n"s, "a\0b\n"s},
                                         Translation{"\xFF\xFE\r\n", "\xFF\xFE\n"}, Translation{"", ""}),
                       ::testing::Values(1, 2, 3, 7, TextModeReader::kDefaultBlockSize)));

// A source that fails after its first bytes, as a disk read error would.
class FailingSource final : public ByteSource {
public:
    // Yields one byte and then 0 on every later call, including calls with a capacity of 0.
    std::size_t read(char* buffer, std::size_t capacity) override {
        if (m_done || capacity == 0) {
            return 0;
        }
        m_done = true;
        buffer[0] = 'x';
        return 1;
    }

private:
    bool m_done = false;
};

TEST(TextModeReading, ReadFailureEndsTheInputLikeTheEndOfFile) {
    FailingSource source;
    TextModeReader reader(source, 16);
    EXPECT_EQ(reader.next(), "x");
    // Calling again after the end still gives an empty block rather than reading further.
    EXPECT_TRUE(reader.next().empty());
    EXPECT_TRUE(reader.next().empty());
}

} // namespace
} // namespace quorvel::engine
