/*
 * Converts bytes in a Windows code page into characters, each with the one or two bytes it took,
 * through MultiByteToWideChar. DecodeCodePage walks the bytes: one from 0x80 up is tried first as
 * a pair when the code page calls it a lead byte, then alone. When neither converts, it is kept as
 * its own value with length 1.
 */
#include "platform/text/code_page.h"

#include <windows.h>

namespace quorvel::text {

namespace {

// The character of the code page in `bytes` (one or two bytes), or nothing when they are none.
bool Read(unsigned codePage, std::string_view bytes, char32_t& codePoint) {
    wchar_t wide[2] = {};
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                           static_cast<int>(bytes.size()), wide, 2);
    if (length != 1) {
        return false;
    }
    codePoint = wide[0];
    return true;
}

} // namespace

std::vector<CodePageCharacter> DecodeCodePage(unsigned codePage, std::string_view bytes) {
    std::vector<CodePageCharacter> characters;
    characters.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        CodePageCharacter c{byte, 1};
        if (byte >= 0x80) {
            char32_t codePoint = 0;
            // The bound check keeps a lead byte at the very end from being paired with nothing; it
            // then falls to the one-byte attempt.
            if (IsDBCSLeadByteEx(codePage, byte) && i + 1 < bytes.size() &&
                Read(codePage, bytes.substr(i, 2), codePoint)) {
                c = {codePoint, 2};
            } else if (Read(codePage, bytes.substr(i, 1), codePoint)) {
                c = {codePoint, 1};
            }
        }
        characters.push_back(c);
        i += c.length;
    }
    return characters;
}

} // namespace quorvel::text
