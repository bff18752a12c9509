/*
 * Decides whether a finding is shown, below the severity threshold or silenced, using the settings
 * and the silencing comments in the file itself. SilencingComments reads the file's bytes chunk by
 * chunk under a mutex and passes them on to m_next. It keeps per-line code sets, a file-wide set
 * and the codes pending from a comment on its own line; endOfInput must close the last line.
 * FindingFilter::decide then asks silences about each finding's code and line.
 */
#include "quorvel/verdict/finding_filter.h"

#include <algorithm>
#include <cstring>

namespace quorvel::engine {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr std::string_view kDirectiveWord = "quorvel:";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

} // namespace

// The index is the code's position in FindingCodes(), the same position the code sets use.
std::optional<std::size_t> CodeIndex(std::string_view code) {
    const FindingCodeInfo* info = FindFindingCode(code);
    if (info == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(info - FindingCodes().data());
}

bool ParseCodeList(std::string_view text, CodeSet& codes, std::string& bad) {
    std::size_t at = 0;
    // Splits on commas and trims each word, so "A, B" sets A and B. Because the loop runs while at
    // equals the size, a trailing comma or an empty text still gives one more word to look up. On
    // the first unknown word it returns false with that word in bad, leaving the codes set before
    // it.
    while (at <= text.size()) {
        std::size_t comma = text.find(',', at);
        comma = comma == std::string_view::npos ? text.size() : comma;
        const std::string_view word = Trimmed(text.substr(at, comma - at));
        const std::optional<std::size_t> index = CodeIndex(word);
        if (!index) {
            bad = std::string(word);
            return false;
        }
        codes.set(*index);
        at = comma + 1;
    }
    return true;
}

void SilencingComments::take(std::string_view bytes) {
    {
        const std::lock_guard lock(m_mutex);
        std::string_view rest = bytes;
        while (!rest.empty()) {
            rest.remove_prefix(skipPlainLines(rest));
            rest.remove_prefix(readLine(rest));
        }
    }
    // Forwarded after the lock is released, with the bytes unchanged.
    if (m_next != nullptr) {
        m_next->take(bytes);
    }
}

std::size_t SilencingComments::skipPlainLines(std::string_view bytes) {
    // Only a comment holding "quorvel:" is a directive, and with none waiting for its entry, whether a
    // line holds an entry does not matter: whole lines without the word are counted, not read.
    if (m_lineStarted || m_pending.any()) {
        return 0;
    }
    // Only whole lines are skipped: bytes after the last line feed stay for readLine, so a
    // directive word split across two chunks is still read. With "a\nb // quorvel: x\nc\n" the
    // skip stops before the line holding the word, counting one line and returning 2.
    const std::size_t lastBreak = bytes.rfind('\n');
    if (lastBreak == std::string_view::npos) {
        return 0;
    }
    std::string_view lines = bytes.substr(0, lastBreak + 1);
    if (const std::size_t word = lines.find(kDirectiveWord); word != std::string_view::npos) {
        const std::size_t lineStart = lines.rfind('\n', word);
        lines = lines.substr(0, lineStart == std::string_view::npos ? 0 : lineStart + 1);
    }
    for (const char* at = lines.data(), *end = lines.data() + lines.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++m_line;
    }
    return lines.size();
}

std::size_t SilencingComments::readLine(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            endLine();
            return i + 1;
        }
        m_lineStarted = true;
        if (m_inComment) {
            if (m_comment.size() < kKeptComment) {
                // The comment keeps at most kKeptComment bytes, gathered over as many chunks as
                // the line spans.
                const std::size_t lineEnd = std::min(bytes.find('\n', i), bytes.size());
                const std::size_t kept = std::min(lineEnd - i, kKeptComment - m_comment.size());
                m_comment.append(bytes.substr(i, kept));
            }
            // Jumps to just before the line feed so that the next turn ends the line, or past the
            // end when the chunk has no line feed.
            i = std::min(bytes.find('\n', i), bytes.size()) - 1;
            continue;
        }
        if (m_inQuote) {
            m_inQuote = c != '"';
            continue;
        }
        if (c == '/' && m_slash) {
            m_inComment = true;
            m_slash = false;
            continue;
        }
        if (m_slash) {
            m_content = true; // a single slash is a word to the game
        }
        m_slash = c == '/';
        if (c == '"') {
            m_inQuote = true;
            m_content = true;
        } else if (!m_slash && !IsBlank(c)) {
            m_content = true;
        }
    }
    return bytes.size();
}

void SilencingComments::endOfInput() {
    const std::lock_guard lock(m_mutex);
    endLine();
}

void SilencingComments::endLine() {
    // A lone slash at the end of the line is a word too.
    if (m_slash) {
        m_content = true;
    }
    if (m_inComment) {
        // ownLine is true only for a comment with nothing before it on its line; its codes then
        // wait for the next line.
        comment(m_comment, !m_content);
    }
    // Pending codes pass over blank and comment-only lines and land on the next line with content.
    if (m_content && m_pending.any()) {
        m_byLine[m_line] |= m_pending;
        m_pending.reset();
    }
    ++m_line;
    m_lineStarted = m_content = m_inQuote = m_inComment = m_slash = false;
    m_comment.clear();
}

void SilencingComments::comment(std::string_view text, bool ownLine) {
    text = Trimmed(text);
    if (!text.starts_with(kDirectiveWord)) {
        return;
    }
    text = Trimmed(text.substr(kDirectiveWord.size()));
    const bool fileWide = text.starts_with("disable-file=");
    if (!fileWide && !text.starts_with("disable=")) {
        return;
    }
    // The '=' is present, since one of the two prefixes matched.
    text = text.substr(text.find('=') + 1);
    // A code the program does not know (a newer one, a typo) silences nothing; the others still count.
    CodeSet codes;
    std::size_t at = 0;
    while (at <= text.size()) {
        // Codes are split on commas, spaces and tabs alike.
        std::size_t comma = text.find_first_of(", \t", at);
        comma = comma == std::string_view::npos ? text.size() : comma;
        if (const std::optional<std::size_t> index = CodeIndex(text.substr(at, comma - at))) {
            codes.set(*index);
        }
        at = comma + 1;
    }
    if (fileWide) {
        m_fileWide |= codes;
    } else if (ownLine) {
        m_pending |= codes;
    } else {
        m_byLine[m_line] |= codes;
    }
}

bool SilencingComments::silences(std::size_t index, std::int64_t line) const {
    const std::lock_guard lock(m_mutex);
    if (m_fileWide.test(index)) {
        return true;
    }
    const auto found = m_byLine.find(line);
    return found != m_byLine.end() && found->second.test(index);
}

FindingFilter::Decision FindingFilter::decide(const FindingCodeInfo& info, std::int64_t line) const {
    // This index is meaningful only when info is an element of the FindingCodes() table.
    const std::size_t index = static_cast<std::size_t>(&info - FindingCodes().data());
    // Exclusion wins over inclusion, and a non-empty include set admits only its own codes.
    // Silencing is checked before severity, so a silenced finding is never reported as below
    // severity.
    if (m_settings.excluded.test(index) || (m_settings.included.any() && !m_settings.included.test(index)) ||
        (m_comments != nullptr && m_comments->silences(index, line))) {
        return Decision::Silenced;
    }
    // A severity value greater than least counts as below the threshold.
    return info.severity > m_settings.least ? Decision::BelowSeverity : Decision::Shown;
}

} // namespace quorvel::engine
