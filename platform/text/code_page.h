#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorvel::text {

// One character read from a code page: its code point and how many bytes it took.
struct CodePageCharacter {
    char32_t codePoint = 0;
    std::size_t length = 1;
};

// The characters of `bytes` in the Windows code page `codePage`, read by the system's own converter (iconv
// on Unix, MultiByteToWideChar on Windows): the double-byte code pages of East Asian menus (932, 936, 949,
// 950) need tables that the system already has. A byte that starts no character of the code page stays one
// character, its Latin-1 value, as the single-byte code pages keep the bytes they leave undefined.
std::vector<CodePageCharacter> DecodeCodePage(unsigned codePage, std::string_view bytes);

} // namespace quorvel::text
