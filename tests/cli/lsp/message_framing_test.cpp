/*
 * Checks the reader that splits a stream into Content-Length framed messages, and the writer that
 * frames one body. ReadAll feeds a string to the reader through a temporary file and collects each
 * result until end of input or a broken frame. A table of cases then compares the statuses and
 * whole bodies against a 16-byte body limit.
 */
#include "cli/lsp/message_framing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quorvel::cli::lsp {
namespace {

// Everything a reader makes of `input`, message after message, up to the end or a broken frame.
std::vector<ReadResult> ReadAll(const std::string& input,
                                std::size_t maxBody = MessageReader::kDefaultMaxBody) {
    // The reader takes a stream, so the input goes through a real FILE; rewinding after the write
    // makes reading start at the first byte.
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    MessageReader reader(in, maxBody);
    std::vector<ReadResult> results;
    for (;;) {
        results.push_back(reader.next());
        const ReadStatus status = results.back().status;
        // TooLarge does not stop the loop, because the reader is expected to pass over that body
        // and go on to the next message.
        if (status == ReadStatus::EndOfInput || status == ReadStatus::BrokenFraming) {
            break;
        }
    }
    std::fclose(in);
    return results;
}

struct FramingCase {
    const char* name;
    std::string input;
    // Every status in order, ending with EndOfInput or BrokenFraming, since ReadAll stops at
    // either.
    std::vector<ReadStatus> statuses;
    std::vector<std::string> bodies; // of the messages read whole, in order
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, ReadsWholeMessagesAndStopsCleanlyOnBrokenOnes) {
    const FramingCase& c = GetParam();
    // A limit of 16 bytes leaves every body in the table small enough except the 20-byte one.
    const std::vector<ReadResult> results = ReadAll(c.input, 16);
    std::vector<ReadStatus> statuses;
    std::vector<std::string> bodies;
    for (const ReadResult& result : results) {
        statuses.push_back(result.status);
        if (result.status == ReadStatus::Message) {
            bodies.push_back(result.body);
        }
        // A result for a message that could not be taken must carry a reason.
        if (result.status == ReadStatus::BrokenFraming || result.status == ReadStatus::TooLarge) {
            EXPECT_FALSE(result.error.empty());
        }
    }
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(bodies, c.bodies);
}

using S = ReadStatus;
// In two_messages the next header follows the body with no separator, so the reader must stop
// after exactly 2 bytes. In body_longer_than_kept_is_passed, 20 exceeds the limit of 16, so the
// result is TooLarge. The 20 bytes, "[", eighteen ones and "]", are passed over, and the following
// "{}" is read whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    ::testing::Values(
        FramingCase{"two_messages",
                    "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]",
                    {S::Message, S::Message, S::EndOfInput},
                    {"{}", "[1]"}},
        FramingCase{"bare_line_feeds_and_other_headers",
                    "content-length:2\nContent-Type: application/vscode-jsonrpc; charset=utf-8\n\n{}",
                    {S::Message, S::EndOfInput},
                    {"{}"}},
        FramingCase{"blank_lines_between_messages",
                    "\r\n\r\nContent-Length: 1\r\n\r\n1\r\n",
                    {S::Message, S::EndOfInput},
                    {"1"}},
        FramingCase{"empty_input", "", {S::EndOfInput}, {}},
        FramingCase{"no_length", "Content-Type: x\r\n\r\n{}", {S::BrokenFraming}, {}},
        FramingCase{"length_not_a_number", "Content-Length: two\r\n\r\n{}", {S::BrokenFraming}, {}},
        FramingCase{"negative_length", "Content-Length: -2\r\n\r\n{}", {S::BrokenFraming}, {}},
        FramingCase{"length_past_every_number",
                    "Content-Length: 99999999999999999999999\r\n\r\n",
                    {S::BrokenFraming},
                    {}},
        FramingCase{"no_colon", "{\"jsonrpc\":\"2.0\"}\r\n\r\n", {S::BrokenFraming}, {}},
        FramingCase{"ends_in_the_headers", "Content-Length: 2\r\n", {S::BrokenFraming}, {}},
        FramingCase{"ends_in_the_body", "Content-Length: 10\r\n\r\n{}", {S::BrokenFraming}, {}},
        FramingCase{"body_longer_than_kept_is_passed",
                    "Content-Length: 20\r\n\r\n[" + std::string(18, '1') + "]Content-Length: 2\r\n\r\n{}",
                    {S::TooLarge, S::Message, S::EndOfInput},
                    {"{}"}},
        FramingCase{"header_line_without_end",
                    "Content-Length: 2" + std::string(20000, ' '),
                    {S::BrokenFraming},
                    {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Framing, TooManyHeaderLinesEndTheReading) {
    std::string input;
    for (int i = 0; i < 1000; ++i) {
        input += "X-Noise: " + std::to_string(i) + "\r\n";
    }
    // A thousand header lines come before the length, so the very first result is already
    // BrokenFraming.
    EXPECT_EQ(ReadAll(input + "Content-Length: 2\r\n\r\n{}").front().status, ReadStatus::BrokenFraming);
}

TEST(Framing, WritesTheLengthOfTheBodyInBytes) {
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(WriteMessage(out, "\"\xC3\xA9\""));
    std::rewind(out);
    char buffer[64] = {};
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, out);
    std::fclose(out);
    // The body is a quote, a two-byte UTF-8 character and a quote: three characters but four
    // bytes, so the header says 4.
    EXPECT_EQ(std::string(buffer, count), "Content-Length: 4\r\n\r\n\"\xC3\xA9\"");
}

} // namespace
} // namespace quorvel::cli::lsp
