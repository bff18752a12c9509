#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvel::engine {

// A checksum of a line's bytes as they stream in, in pieces of any size: the same bytes give the same sum
// however they are cut. A tab counts as a space, as a line's text may keep it either way. Eight bytes a
// step, so that a line of a gigabyte costs a fraction of reading it.
class LineChecksum {
    static_assert(std::endian::native == std::endian::little, "words are read as little-endian");

public:
    void add(std::string_view bytes) {
        while (!bytes.empty() && m_partBytes != 0) {
            takeByte(static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
        }
        while (bytes.size() >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data(), 8);
            mix(word);
            bytes.remove_prefix(8);
        }
        for (char c : bytes) {
            takeByte(static_cast<unsigned char>(c));
        }
    }

    // The sum of every byte added, the last partial word included.
    std::uint64_t value() const {
        std::uint64_t h = m_hash;
        if (m_partBytes != 0) {
            h = step(h, m_part ^ (std::uint64_t{m_partBytes} << 56));
        }
        return h;
    }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101u;
    static constexpr std::uint64_t kHigh = 0x8080808080808080u;

    static std::uint64_t step(std::uint64_t h, std::uint64_t word) {
        h ^= word;
        h *= 0x9E3779B97F4A7C15u;
        return h ^ (h >> 29);
    }

    // Each tab byte of `word` becomes a space (0x09 ^ 0x29 == 0x20), exactly, a whole word at once.
    static std::uint64_t tabsAsSpaces(std::uint64_t word) {
        const std::uint64_t t = word ^ (kOnes * 0x09u);
        const std::uint64_t nonZero = (((t & ~kHigh) + ~kHigh) | t) & kHigh;
        const std::uint64_t tabs = (~nonZero & kHigh) >> 7;
        return word ^ (tabs * 0x29u);
    }

    void mix(std::uint64_t word) { m_hash = step(m_hash, tabsAsSpaces(word)); }

    void takeByte(unsigned char byte) {
        m_part |= std::uint64_t{byte == '\t' ? static_cast<unsigned char>(' ') : byte} << (8 * m_partBytes);
        if (++m_partBytes == 8) {
            m_hash = step(m_hash, m_part);
            m_part = 0;
            m_partBytes = 0;
        }
    }

    std::uint64_t m_hash = 0xCBF29CE484222325u;
    std::uint64_t m_part = 0;
    unsigned m_partBytes = 0;
};

} // namespace quorvel::engine
