/*
 * Parses a JSON document into a tree of JsonValue, whose variant holds null, a bool, a 64-bit
 * integer, a string, or shared pointers to an array or an object. Parse builds a JsonReader over
 * the text and calls value(), which looks at the first non-space character and hands off to
 * object(), array(), string(), the three literal words or number(). Containers call value() again
 * for each element, so the whole parse is recursive descent over one cursor, m_pos. Each failure
 * returns std::nullopt up the chain, and Parse also refuses anything but white space after the
 * value.
 */
#pragma once

// Just enough JSON for the tests to read quorvel-check's documents back: strict about the grammar, so that
// a malformed document fails the test, and without floating point, which the documents never hold.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel::cli::testing {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue>;

struct JsonValue {
    // Arrays and objects sit behind shared_ptr so the recursive type fits in the variant; copying
    // a JsonValue copies the pointers, so the copies share one container.
    std::variant<std::nullptr_t, bool, std::int64_t, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        value;

    // Each accessor goes through std::get, which throws std::bad_variant_access when the value
    // holds another type.
    const std::string& str() const { return std::get<std::string>(value); }
    std::int64_t integer() const { return std::get<std::int64_t>(value); }
    const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(value); }
    const JsonObject& object() const { return *std::get<std::shared_ptr<JsonObject>>(value); }
    // Indexing by key or position uses at(), so a missing member or an index past the end throws
    // std::out_of_range instead of inserting anything.
    const JsonValue& operator[](const std::string& key) const { return object().at(key); }
    const JsonValue& operator[](std::size_t index) const { return array().at(index); }
};

class JsonReader {
public:
    // The document in `text`, which must hold one value and nothing after it but white space.
    static std::optional<JsonValue> Parse(std::string_view text) {
        JsonReader reader(text);
        std::optional<JsonValue> value = reader.value();
        reader.skipSpace();
        // A value followed by more than white space fails here: for "1 2", value() stops after the
        // 1 and m_pos is left short of the end.
        if (!value || reader.m_pos != text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // Only the four JSON white-space characters are skipped; any other byte stops the cursor.
    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
    }
    // Skips white space before testing, so callers need not; on a mismatch nothing but that white
    // space is consumed.
    bool eat(char c) {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Matches the literal exactly at m_pos without checking what follows, so "nullx" leaves the x
    // for the caller, where the next grammar check fails.
    bool word(std::string_view w) {
        if (m_text.substr(m_pos, w.size()) == w) {
            m_pos += w.size();
            return true;
        }
        return false;
    }

    std::optional<JsonValue> value() {
        skipSpace();
        // Empty input, or input of white space only, holds no value.
        if (m_pos == m_text.size()) {
            return std::nullopt;
        }
        const char c = m_text[m_pos];
        if (c == '{') {
            return object();
        }
        if (c == '[') {
            return array();
        }
        if (c == '"') {
            std::optional<std::string> s = string();
            return s ? std::optional<JsonValue>(JsonValue{*s}) : std::nullopt;
        }
        if (word("null")) {
            return JsonValue{nullptr};
        }
        if (word("true")) {
            return JsonValue{true};
        }
        if (word("false")) {
            return JsonValue{false};
        }
        // Anything else is tried as a number, which fails when no digit follows.
        return number();
    }

    // There is no fraction or exponent: in "1.5" the number ends at the '.', and the enclosing
    // parse then fails on it.
    std::optional<JsonValue> number() {
        const std::size_t start = m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '-') {
            ++m_pos;
        }
        std::int64_t n = 0;
        const std::size_t digits = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            n = n * 10 + (m_text[m_pos++] - '0');
        }
        // No digits, as in "-" alone, fails, and so does a leading zero before more digits: "0"
        // and "-0" pass, "012" does not. m_text[digits] is only read once a digit was consumed
        // there, so it is in range.
        if (m_pos == digits || (m_text[digits] == '0' && m_pos - digits > 1)) {
            return std::nullopt;
        }
        // The sign is applied after the digits: "-12" gives n = 12, then -12.
        return JsonValue{m_text[start] == '-' ? -n : n};
    }

    std::optional<std::string> string() {
        // eat skips white space first; value() and object() have already put m_pos at or before
        // the quotation mark.
        if (!eat('"')) {
            return std::nullopt;
        }
        std::string out;
        while (m_pos < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos++]);
            if (c == '"') {
                return out;
            }
            if (c < 0x20) {
                return std::nullopt; // control characters must be escaped
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            // A backslash as the last character leaves the string unterminated.
            if (m_pos == m_text.size()) {
                return std::nullopt;
            }
            const char e = m_text[m_pos++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (m_pos + 4 > m_text.size()) {
                    return std::nullopt;
                }
                const unsigned long code = std::stoul(std::string(m_text.substr(m_pos, 4)), nullptr, 16);
                m_pos += 4;
                if (code >= 0xDC80 && code <= 0xDCFF) {
                    out += static_cast<char>(code & 0xFF); // a byte outside UTF-8, as the writer escapes it
                    break;
                }
                if (code >= 0xD800 && code <= 0xDFFF) {
                    return std::nullopt; // the writer writes no other surrogates
                }
                // As UTF-8.
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            default:
                return std::nullopt;
            }
        }
        // Reaching the end of the text before a closing quotation mark fails.
        return std::nullopt;
    }

    std::optional<JsonValue> array() {
        // value() has already seen the '[', so this eat always succeeds; "[]" with any white space
        // inside is an empty array.
        eat('[');
        auto items = std::make_shared<JsonArray>();
        if (eat(']')) {
            return JsonValue{items};
        }
        // Elements are separated by commas; a trailing comma, as in "[1,]", makes value() meet the
        // ']' and fail.
        do {
            std::optional<JsonValue> item = value();
            if (!item) {
                return std::nullopt;
            }
            items->push_back(*item);
        } while (eat(','));
        return eat(']') ? std::optional<JsonValue>(JsonValue{items}) : std::nullopt;
    }

    std::optional<JsonValue> object() {
        eat('{');
        auto members = std::make_shared<JsonObject>();
        if (eat('}')) {
            return JsonValue{members};
        }
        do {
            // The key must be a string; any other token there makes string() fail.
            skipSpace();
            std::optional<std::string> key = string();
            if (!key || !eat(':')) {
                return std::nullopt;
            }
            std::optional<JsonValue> member = value();
            // emplace reports false for a key already present, so {"a":1,"a":2} fails.
            if (!member || !members->emplace(*key, *member).second) {
                return std::nullopt; // duplicate keys are a writer's fault
            }
        } while (eat(','));
        return eat('}') ? std::optional<JsonValue>(JsonValue{members}) : std::nullopt;
    }

    std::string_view m_text;
    // Index of the next unread character; it only moves forward.
    std::size_t m_pos = 0;
};

} // namespace quorvel::cli::testing
