#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::engine {

// The lead of a line is what stands before its first quotation mark (outside a comment). The game accepts
// one modifier word there, and menus use it: `CUSTOM "1" ...`, `TOGGLE ...`, `TEAM1 "2" ...` and
// `MAP de_aztec "1" ...`. Read a byte at a time and kept in a few words whatever the lead's length, so
// that a line of any size is judged without keeping it.
class LeadWords {
public:
    void feed(unsigned char c);
    // True when the words fed (runs of non-neutral bytes) are exactly one such modifier; letter case counts.
    bool isModifier() const;
    // Inside a word whose further bytes change nothing: a second or third word, or a first word already
    // too long to be a modifier.
    bool ignoresWordBytes() const {
        return m_inWord && (m_words >= 2 || (m_firstLength > kKept && !m_digitsAfterTeam));
    }

    bool operator==(const LeadWords&) const = default;

private:
    static constexpr int kKept = 6; // the longest modifier word, CUSTOM and TOGGLE
    std::int32_t m_words = 0;       // words begun, counted up to three: more is never a modifier
    bool m_inWord = false;
    std::int32_t m_firstLength = 0; // of the first word, counted up to kKept + 1
    char m_first[kKept] = {};       // its first bytes
    bool m_digitsAfterTeam = true;  // its bytes after the fourth are all digits, as in TEAM1
};

// LeadWords over the whole of `lead`.
bool isModifierLead(std::string_view lead);

} // namespace quorvel::engine
