#pragma once

#include "quorvel/byte_source.h"
#include "quorvel/finding_codes.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {

// A set of finding codes, by their place in FindingCodes().
using CodeSet = std::bitset<32>;

// The place of `code` in FindingCodes() (letter case ignored), or nothing.
std::optional<std::size_t> CodeIndex(std::string_view code);

// Reads "QV411,QV412" (spaces around the commas allowed) into `codes`; false, and `bad` set to the first
// word that is no code, when one is not.
bool ParseCodeList(std::string_view text, CodeSet& codes, std::string& bad);

// What the user chose to see: the least severity shown and the codes left out or kept.
struct VerdictSettings {
    Severity least = Severity::Note;
    CodeSet excluded;
    CodeSet included; // empty: every code
};

// The comments a menu file holds to silence findings, which the game reads as comments:
//   // quorvel: disable=QV412         on its own line: those codes on the next entry; after an entry: on it
//   // quorvel: disable-file=QV411    anywhere: those codes in the whole file
// They are gathered from the raw bytes as a run reads them: a tap, which hands the bytes on to another one.
// The run may read ahead on a helper thread, so the comments are kept under a lock; every comment before a
// line has been seen by the time the line is checked.
class SilencingComments final : public ByteTap {
public:
    explicit SilencingComments(ByteTap* next = nullptr) : m_next(next) {}

    void take(std::string_view bytes) override;
    bool wantsMore() const override { return m_next != nullptr && m_next->wantsMore(); }
    // The input has ended: a last line without a line break counts too.
    void endOfInput();

    // Whether the comments seen so far silence the code at `index` on line `line` (counted from 1).
    bool silences(std::size_t index, std::int64_t line) const;

private:
    // Counts the whole lines at the start of `bytes` that can hold no directive; returns their length.
    std::size_t skipPlainLines(std::string_view bytes);
    // Reads up to the end of the line being read; returns the bytes read.
    std::size_t readLine(std::string_view bytes);
    void endLine();
    void comment(std::string_view text, bool ownLine);

    static constexpr std::size_t kKeptComment = 512;

    ByteTap* m_next;
    mutable std::mutex m_mutex;
    CodeSet m_fileWide;
    std::map<std::int64_t, CodeSet> m_byLine;
    CodeSet m_pending; // own-line comments waiting for the next entry
    // The line being read.
    std::int64_t m_line = 1;
    bool m_lineStarted = false; // a byte of the line has been read
    bool m_content = false;     // something other than blanks and a comment
    bool m_inQuote = false;
    bool m_inComment = false;
    bool m_slash = false;
    std::string m_comment;
};

// Decides which findings are shown: the settings, then the comments in the file.
class FindingFilter {
public:
    enum class Decision {
        Shown,
        BelowSeverity, // counted, as a window or a report says how many it does not list
        Silenced,      // left out by the user's choice: never shown, never counted
    };

    explicit FindingFilter(VerdictSettings settings, const SilencingComments* comments = nullptr)
        : m_settings(settings), m_comments(comments) {}

    Decision decide(const FindingCodeInfo& info, std::int64_t line) const;
    bool shows(const FindingCodeInfo& info, std::int64_t line) const {
        return decide(info, line) == Decision::Shown;
    }
    const VerdictSettings& settings() const { return m_settings; }

private:
    VerdictSettings m_settings;
    const SilencingComments* m_comments;
};

} // namespace quorvel::engine
