#include "platform/text/code_page.h"

#include <iconv.h>

#include <array>
#include <string>

namespace quorvel::text {

namespace {

// glibc names the Windows code pages by their numbers; CP932 and CP936 are Microsoft's variants (a
// backslash stays a backslash, 0x80 is the euro sign), not the standards they extend.
std::string IconvName(unsigned codePage) {
    return "CP" + std::to_string(codePage);
}

class Converter {
public:
    explicit Converter(unsigned codePage) : m_cd(iconv_open("UTF-32LE", IconvName(codePage).c_str())) {}
    ~Converter() {
        if (ok()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The character at the start of `bytes`, or nothing (length 0) when no character of the code page
    // starts there. Room for exactly one character out makes iconv stop after it, which tells its length.
    CodePageCharacter next(std::string_view bytes) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::array<unsigned char, 4> out{};
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* outPointer = reinterpret_cast<char*>(out.data());
        std::size_t outLeft = out.size();
        iconv(m_cd, &in, &inLeft, &outPointer, &outLeft);
        const std::size_t consumed = bytes.size() - inLeft;
        if (outLeft != 0 || consumed == 0) {
            return {0, 0};
        }
        // UTF-32LE, byte by byte.
        const char32_t codePoint = static_cast<char32_t>(out[0]) | (static_cast<char32_t>(out[1]) << 8) |
                                   (static_cast<char32_t>(out[2]) << 16) | (static_cast<char32_t>(out[3]) << 24);
        return {codePoint, consumed};
    }

private:
    iconv_t m_cd;
};

} // namespace

std::vector<CodePageCharacter> DecodeCodePage(unsigned codePage, std::string_view bytes) {
    std::vector<CodePageCharacter> characters;
    characters.reserve(bytes.size());
    Converter converter(codePage);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        CodePageCharacter c{byte, 1};
        if (byte >= 0x80 && converter.ok()) {
            // A lead byte and its trail byte at most: these code pages have no longer characters.
            if (const CodePageCharacter read = converter.next(bytes.substr(i, 2)); read.length != 0) {
                c = read;
            }
        }
        characters.push_back(c);
        i += c.length;
    }
    return characters;
}

} // namespace quorvel::text
