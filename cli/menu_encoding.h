#pragma once

#include "platform/text/text_encoding.h"
#include "quorvel/byte_source.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::cli {

// How much of a menu --encoding=auto reads to find its code page: far more than the lines that are not
// UTF-8 a detector needs, and a bounded memory for standard input, which is held until it is checked.
inline constexpr std::size_t kEncodingSampleBytes = 1 << 20;

// The start of `source`, at most kEncodingSampleBytes.
std::string ReadMenuStart(engine::ByteSource& source);

// How the texts of a menu that starts with `start` are read for --encoding=`chosen`: a code page named is
// read where the bytes are not UTF-8, auto finds the code page as the window does (the detector, else the
// system's code page, else Windows-1252).
text::ReportEncoding MenuEncoding(text::TextEncoding chosen, std::string_view start);

// Standard input after its start was read for the detector: that start first, then the rest of the stream.
class ReplayedSource final : public engine::ByteSource {
public:
    ReplayedSource(std::string start, engine::ByteSource& rest) : m_start(std::move(start)), m_rest(rest) {}

    std::size_t read(char* buffer, std::size_t capacity) override;
    bool worthReadingAhead() const override { return m_rest.worthReadingAhead(); }
    int readError() const override { return m_rest.readError(); }
    std::optional<std::uint64_t> knownSize() const override { return m_rest.knownSize(); }

private:
    std::string m_start;
    std::size_t m_replayed = 0;
    engine::ByteSource& m_rest;
};

} // namespace quorvel::cli
