// The comments that silence findings, read from the bytes as a run hands them over: the same answers
// whatever the size of the blocks, and only real comments with the word count.

#include "quorvel/verdict/finding_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {
namespace {

constexpr std::string_view kMenu =
    "// an ordinary comment\r\n"
    "// quorvel: disable=QV412\r\n"
    "\r\n"
    "// and another comment between the directive and its entry\r\n"
    "\"1\" \"A\" \"say a\"\r\n"                               // line 5: QV412
    "\"2\" \"B\" \"say b\" // quorvel: disable=QV411\r\n"    // line 6: QV411
    "\"3\" \"quorvel: disable=QV408\" \"say c\"\r\n"         // in a string: nothing
    "\"4\" \"D\" \"say // quorvel: disable=QV408\"\r\n"      // in a string too
    "\"5\" \"E\" \"say e\"\r\n"
    "// quorvel: disable-file=QV404\n"
    "\"6\" \"F\" \"say f\"";                                  // line 11, no line break

// What the comments say for every line and every code, after the bytes were taken in blocks of `size`.
std::vector<std::string> Answers(std::size_t size) {
    SilencingComments comments;
    for (std::size_t at = 0; at < kMenu.size(); at += size) {
        comments.take(kMenu.substr(at, size));
    }
    comments.endOfInput();
    std::vector<std::string> answers;
    for (std::int64_t line = 1; line <= 12; ++line) {
        std::string codes;
        for (const char* code : {"QV404", "QV408", "QV411", "QV412"}) {
            if (comments.silences(*CodeIndex(code), line)) {
                codes += std::string(codes.empty() ? "" : ",") + code;
            }
        }
        answers.push_back(codes);
    }
    return answers;
}

TEST(SilencingComments, SameAnswersInBlocksOfAnySize) {
    const std::vector<std::string> whole = Answers(kMenu.size());
    const std::vector<std::string> expected = {
        "QV404", "QV404", "QV404", "QV404", "QV404,QV412", "QV404,QV411",
        "QV404", "QV404", "QV404", "QV404", "QV404",       "QV404",
    };
    EXPECT_EQ(whole, expected);
    for (const std::size_t size : {1u, 2u, 3u, 7u, 8u, 9u, 64u}) {
        EXPECT_EQ(Answers(size), whole) << "blocks of " << size;
    }
}

} // namespace
} // namespace quorvel::engine
