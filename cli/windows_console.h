#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What a Windows console program does differently: its arguments come from the wide command line, its
// standard streams carry bytes, and colour needs a console that understands escape sequences.
namespace quorvel::cli::windows {

// The program's arguments without its name, converted from UTF-16 to UTF-8, so that a file name keeps
// letters outside the system's code page, and with their wildcards expanded (no one else does on Windows).
std::vector<std::string> CommandLineArguments();

// Binary mode for standard input and output: the engine translates the input's line ends itself and the
// report already has CR LF line breaks, which text mode would write as CR CR LF.
void UseBinaryStandardStreams();

// True when `out` is a console window that shows colour, after asking it to interpret escape sequences. A
// pipe, a file or the NUL device is no console, though the C runtime calls NUL a terminal.
bool EnableConsoleColor(std::FILE* out);

// True when `out` is a console window.
bool IsConsole(std::FILE* out);

} // namespace quorvel::cli::windows
