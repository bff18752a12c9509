/*
 * Reads the lead of a line byte by byte and judges afterwards whether it is one modifier word.
 * Neutral bytes separate words, and only the first word's bytes are kept. isModifierLead runs the
 * same feed over a whole text at once.
 */
#include "quorvel/rules/lead.h"

#include "engine/rules/line_rules.h"

namespace quorvel::engine {

void LeadWords::feed(unsigned char c) {
    if (isNeutral(c)) {
        m_inWord = false;
        return;
    }
    if (!m_inWord) {
        m_inWord = true;
        // The count stops at 3, which stands for any count above two; isModifier accepts only one
        // or two words.
        if (m_words < 3) {
            ++m_words;
        }
    }
    if (m_words != 1) {
        return;
    }
    if (m_firstLength < kKept) {
        m_first[m_firstLength] = static_cast<char>(c);
    }
    if (m_firstLength >= 4 && (c < '0' || c > '9')) {
        m_digitsAfterTeam = false;
    }
    // The length stops one past kKept, so a word longer than kKept never has length kKept and
    // fails the exact CUSTOM and TOGGLE match.
    if (m_firstLength <= kKept) {
        ++m_firstLength;
    }
}

bool LeadWords::isModifier() const {
    const std::string_view first(m_first,
                                 static_cast<std::size_t>(m_firstLength < kKept ? m_firstLength : kKept));
    if (m_words == 1) {
        const bool team = m_firstLength > 4 && first.starts_with("TEAM") && m_digitsAfterTeam;
        return (m_firstLength == kKept && (first == "CUSTOM" || first == "TOGGLE")) || team;
    }
    return m_words == 2 && m_firstLength == 3 && first == "MAP";
}

bool isModifierLead(std::string_view lead) {
    LeadWords words;
    for (const char c : lead) {
        words.feed(static_cast<unsigned char>(c));
    }
    return words.isModifier();
}

} // namespace quorvel::engine
