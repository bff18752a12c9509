// The tokens of a menu file as the game's token reader cuts them, with their places, read in place and
// in blocks of every size.

#include "quorvel/game/game_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::engine::game {
namespace {

// "text@line:column", with a leading ~ for a quoted token.
std::vector<std::string> Tokens(GameTokenizer& tokenizer) {
    // Formats each token as one string, so that a case compares its text, its quoting and its line
    // and column in a single vector comparison.
    std::vector<std::string> tokens;
    GameToken token;
    // The one token object is reused on every call; the loop stops on the first call to next that
    // returns false, and keeps only the strings built from each token.
    while (tokenizer.next(token)) {
        tokens.push_back((token.quoted ? "~" : "") + std::string(token.text) + "@" +
                         std::to_string(token.place.line) + ":" + std::to_string(token.place.column));
    }
    return tokens;
}

// Reads straight from bytes in memory through the tokenizer's one-argument constructor, with no
// byte source and no blocks.
std::vector<std::string> Tokens(std::string_view bytes) {
    GameTokenizer tokenizer(bytes);
    return Tokens(tokenizer);
}

// Hands out at most `step` bytes a read, so that tokens and comments cross the reader's blocks.
class TrickleSource final : public ByteSource {
public:
    // Only a view is kept, so the bytes must outlive the source; the callers pass the test
    // parameter or a literal, which last through each read.
    TrickleSource(std::string_view bytes, std::size_t step) : m_rest(bytes), m_step(step) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        // Each read gives the smallest of the three limits: with step 3 and 5 bytes left, reads
        // give 3, then 2, then 0 once the view is empty.
        const std::size_t count = std::min({capacity, m_step, m_rest.size()});
        // The bytes are copied before the prefix is dropped, because both steps work from the
        // front of the remaining view.
        m_rest.copy(buffer, count);
        m_rest.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_rest;
    std::size_t m_step;
};

// The name becomes the test's name through the lambda below, so it may hold only letters, digits
// and underscores, as GoogleTest requires.
struct TokenCase {
    const char* name;
    std::string input;
    std::vector<std::string> tokens;
};

class GameTokenizerTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(GameTokenizerTable, CutsAsTheGameDoes) {
    EXPECT_EQ(Tokens(GetParam().input), GetParam().tokens);
}

TEST_P(GameTokenizerTable, GivesTheSameTokensInBlocksOfAnySize) {
    // The step of 4096 is larger than every input in the table (the longest is 1500 bytes), so it
    // hands over all of a case in one read if the requested capacity allows.
    for (const std::size_t step : {1u, 2u, 3u, 7u, 4096u}) {
        TrickleSource source(GetParam().input, step);
        GameTokenizer tokenizer(source, 1);
        EXPECT_EQ(Tokens(tokenizer), GetParam().tokens) << "read " << step << " bytes at a time";
    }
}

// The 1500 bytes come out as a token of 1023 bytes at column 1, then the other 477 at column 1024.
const std::string kLongWord(1500, 'w');
// With its opening quote in column 1 and its closing quote in column 1025, this quote yields an
// extra empty quoted token at column 1025, and x, after a space in column 1026, lands at column
// 1027.
const std::string kFullQuote(1023, 'q');

// Columns count bytes from 1: in the entry case, "1" takes columns 1 to 3 and a space takes 4, so
// Help starts at 5; in the control-byte case, bytes 0x1A and 0x01 split tokens while 0x7F stays
// inside b and c.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameTokenizerTable,
    ::testing::Values(
        TokenCase{"entry", "\"1\" \"Help\" \"help\"\n", {"~1@1:1", "~Help@1:5", "~help@1:12"}},
        TokenCase{"line_ends_mean_nothing", "\"1\"\r\n\t\"a b\"", {"~1@1:1", "~a b@2:2"}},
        TokenCase{"comment_where_a_token_starts", "// x \"y\"\n\"a\" // z\nb", {"~a@2:1", "b@3:1"}},
        TokenCase{"slashes_inside_a_word", "say//x", {"say//x@1:1"}},
        TokenCase{"quoted_across_lines", "\"a\nb\" c", {"~a\nb@1:1", "c@2:4"}},
        TokenCase{"empty_quoted", "\"\" x", {"~@1:1", "x@1:4"}},
        TokenCase{"unclosed_quote_swallows_the_rest", "\"a\n} ", {"~a\n} @1:1"}},
        TokenCase{"punctuation_stands_alone",
                  "a{b}c(d)e'f,g:h",
                  {"a@1:1", "{@1:2", "b@1:3", "}@1:4", "c@1:5", "(@1:6", "d@1:7", ")@1:8", "e@1:9", "'@1:10",
                   "f@1:11", ",@1:12", "g@1:13", ":@1:14", "h@1:15"}},
        TokenCase{"address_is_three_tokens", "10.0.0.1:27015", {"10.0.0.1@1:1", ":@1:9", "27015@1:10"}},
        TokenCase{"quotation_mark_inside_a_word", "f\"1\" \"2\"", {"f\"1\"@1:1", "~2@1:6"}},
        TokenCase{"high_bytes_never_separate", "\xC3\xA9t\xA0\x85 x", {"\xC3\xA9t\xA0\x85@1:1", "x@1:7"}},
        TokenCase{"control_bytes_separate",
                  "a\x1A"
                  "b\x7F"
                  "c\x01"
                  "d",
                  {"a@1:1",
                   "b\x7F"
                   "c@1:3",
                   "d@1:7"}},
        TokenCase{"nul_ends_the_file", std::string("a \0 b", 5), {"a@1:1"}},
        TokenCase{"byte_order_mark_glued_to_the_first_token",
                  "\xEF\xBB\xBF//x\n\"1\"",
                  {"\xEF\xBB\xBF//x@1:1", "~1@2:1"}},
        TokenCase{"long_word_is_split",
                  kLongWord,
                  {std::string(1023, 'w') + "@1:1", std::string(477, 'w') + "@1:1024"}},
        TokenCase{"full_quote_leaves_an_empty_rest",
                  "\"" + kFullQuote + "\" x",
                  {"~" + kFullQuote + "@1:1", "~@1:1025", "x@1:1027"}}),
    [](const ::testing::TestParamInfo<TokenCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(GameTokenizer, TellsWhereANulByteEndedTheReadingAndWhetherTextFollows) {
    // The length is given explicitly, because building the string from the literal alone would
    // stop at the NUL byte.
    const std::string bytes("\"1\"\n \0 \n", 8);
    GameTokenizer tokenizer(bytes);
    EXPECT_EQ(Tokens(tokenizer), std::vector<std::string>{"~1@1:1"});
    ASSERT_TRUE(tokenizer.nulByte());
    EXPECT_EQ(*tokenizer.nulByte(), (Place{2, 2}));
    EXPECT_FALSE(tokenizer.textAfterNul());

    GameTokenizer withText(std::string_view("a\0\n b", 5));
    // The tokens are discarded; the call only reads the input to its end so that textAfterNul can
    // see the b after the NUL.
    Tokens(withText);
    EXPECT_TRUE(withText.textAfterNul());
}

TEST(GameTokenizer, SeesAByteOrderMarkOnlyAtTheStart) {
    EXPECT_TRUE(GameTokenizer("\xEF\xBB\xBF\"1\"").startsWithByteOrderMark());
    // A single leading space is enough to stop the mark from counting.
    EXPECT_FALSE(GameTokenizer(" \xEF\xBB\xBF\"1\"").startsWithByteOrderMark());
    TrickleSource source("\xEF\xBB\xBFx", 1);
    // With a step of 1, the three bytes of the mark arrive in separate reads and are still
    // recognised.
    EXPECT_TRUE(GameTokenizer(source, 1).startsWithByteOrderMark());
}

} // namespace
} // namespace quorvel::engine::game
