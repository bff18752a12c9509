#pragma once

#include <cstdio>
#include <thread>

namespace quorvel::cli::windows {

// Text that standard output and standard error write to a console reaches it through the console's wide
// API, so that every letter shows whatever the console's code page: their bytes go through a pipe to a
// thread that reads them as UTF-8 (bytes that are not, in the system's ANSI code page) and writes them as
// UTF-16. Both streams share the one pipe, so their lines keep their order. A stream that is a file or a
// pipe keeps its bytes unchanged. Lasts from construction to destruction, which flushes the last text.
class ConsoleText {
public:
    ConsoleText();
    ~ConsoleText();
    ConsoleText(const ConsoleText&) = delete;
    ConsoleText& operator=(const ConsoleText&) = delete;

    // The handle of the console that `stream` writes to, or else of the stream itself.
    static void* HandleBehind(std::FILE* stream);

private:
    int m_saved[2] = {-1, -1}; // the console descriptors of stdout and stderr while they write to the pipe
    std::thread m_reader;
};

} // namespace quorvel::cli::windows
