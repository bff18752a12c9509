#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::cli::lsp {

// Writes JSON text straight into a string, for answers too large to be built as Json values first: a
// 10,000-line menu can have thousands of diagnostics, and building and freeing their objects cost more
// than checking the menu. The text is the same as Json's dump() of the same values, with the same key
// order (the caller writes keys in sorted order, as Json keeps them) and invalid UTF-8 replaced alike.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void value(std::string_view text);
    void value(std::int64_t number);

private:
    void separate();

    std::string& m_out;
    bool m_needsComma = false;
};

} // namespace quorvel::cli::lsp
