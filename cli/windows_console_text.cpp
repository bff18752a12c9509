#include "cli/windows_console_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace quorvel::cli::windows {

namespace {

// The consoles behind stdout and stderr while their text goes through the pipe.
std::array<HANDLE, 2> g_consoles = {nullptr, nullptr};

std::FILE* Stream(std::size_t index) {
    return index == 0 ? stdout : stderr;
}

HANDLE OwnHandle(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The length of the well-formed UTF-8 sequence at `text[i]`, 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = i + 2; k < i + length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Where `text` may be cut without splitting a UTF-8 sequence that the next bytes could complete.
std::size_t CompletePrefix(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto lead = static_cast<unsigned char>(text[text.size() - back]);
        if (lead < 0x80) {
            break;
        }
        if (lead >= 0xC0) {
            const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            return needed > back ? text.size() - back : text.size();
        }
    }
    return text.size();
}

void AppendWide(std::wstring& wide, std::string_view bytes, UINT codePage) {
    if (bytes.empty()) {
        return;
    }
    const int count =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    const std::size_t start = wide.size();
    wide.resize(start + static_cast<std::size_t>(count));
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data() + start,
                        count);
}

// UTF-8 where the bytes are, the rest in the system's ANSI code page: what a menu saved by a program of the
// user's own system holds.
std::wstring Decode(std::string_view bytes) {
    std::wstring wide;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        while (i < bytes.size() && Utf8Length(bytes, i) != 0) {
            i += Utf8Length(bytes, i);
        }
        AppendWide(wide, bytes.substr(start, i - start), CP_UTF8);
        const std::size_t other = i;
        while (i < bytes.size() && Utf8Length(bytes, i) == 0) {
            ++i;
        }
        AppendWide(wide, bytes.substr(other, i - other), CP_ACP);
    }
    return wide;
}

void WriteWide(HANDLE console, const std::wstring& wide) {
    // Older consoles take only so much at once; a surrogate pair stays whole.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t start = 0; start < wide.size();) {
        std::size_t count = std::min(kChunk, wide.size() - start);
        if (start + count < wide.size() && IS_HIGH_SURROGATE(wide[start + count - 1])) {
            --count;
        }
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + start, static_cast<DWORD>(count), &written, nullptr)) {
            return;
        }
        start += count;
    }
}

void CopyToConsole(int readEnd, HANDLE console) {
    std::string pending;
    char buffer[65536];
    int count = 0;
    while ((count = _read(readEnd, buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<std::size_t>(count));
        const std::size_t complete = CompletePrefix(pending);
        WriteWide(console, Decode(std::string_view(pending).substr(0, complete)));
        pending.erase(0, complete);
    }
    WriteWide(console, Decode(pending));
    _close(readEnd);
}

} // namespace

ConsoleText::ConsoleText() {
    const bool console[2] = {IsConsole(OwnHandle(stdout)), IsConsole(OwnHandle(stderr))};
    int ends[2] = {-1, -1};
    if ((!console[0] && !console[1]) || _pipe(ends, 65536, _O_BINARY | _O_NOINHERIT) != 0) {
        return;
    }
    HANDLE target = nullptr;
    for (std::size_t i = 0; i < 2; ++i) {
        std::FILE* stream = Stream(i);
        if (!console[i] || std::fflush(stream) != 0 || (m_saved[i] = _dup(_fileno(stream))) < 0) {
            continue;
        }
        // The stream's own descriptor now writes to the pipe; the copy keeps the console open.
        g_consoles[i] = reinterpret_cast<HANDLE>(_get_osfhandle(m_saved[i]));
        target = target != nullptr ? target : g_consoles[i];
        _dup2(ends[1], _fileno(stream));
        // Unbuffered, as on a console: a report line and an error message reach it in the order written.
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    _close(ends[1]);
    if (target == nullptr) {
        _close(ends[0]);
        return;
    }
    m_reader = std::thread(CopyToConsole, ends[0], target);
}

ConsoleText::~ConsoleText() {
    if (!m_reader.joinable()) {
        return;
    }
    // The reader ends when the last descriptor of the pipe's writing end is closed. The consoles it writes
    // to stay open until it has written what the pipe still holds: closed earlier, that text was lost.
    for (std::size_t i = 0; i < 2; ++i) {
        if (m_saved[i] >= 0) {
            std::fflush(Stream(i));
            _dup2(m_saved[i], _fileno(Stream(i)));
        }
    }
    m_reader.join();
    for (std::size_t i = 0; i < 2; ++i) {
        if (m_saved[i] >= 0) {
            _close(m_saved[i]);
        }
    }
    g_consoles = {nullptr, nullptr};
}

void* ConsoleText::HandleBehind(std::FILE* stream) {
    for (std::size_t i = 0; i < 2; ++i) {
        if (stream == Stream(i) && g_consoles[i] != nullptr) {
            return g_consoles[i];
        }
    }
    return OwnHandle(stream);
}

} // namespace quorvel::cli::windows
