// Stands in for a program the desktop layer starts: writes its arguments (argv[0] first), each ended by a
// NUL byte, to the file named by QUORVEL_RECORD_FILE, through a temporary name so that a reader never sees
// half a record. On Windows it reads its command line as a Windows program does (CommandLineToArgvW) and
// records UTF-8.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

namespace {

std::string Utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

std::vector<std::string> Arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

std::wstring Wide(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), size);
    return text;
}

std::FILE* OpenForWriting(const std::string& path) {
    return _wfopen(Wide(path).c_str(), L"wb");
}

bool Rename(const std::string& from, const std::string& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string RecordFile() {
    const wchar_t* target = _wgetenv(L"QUORVEL_RECORD_FILE");
    return target != nullptr ? Utf8(target) : std::string();
}

} // namespace

#else

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::FILE* OpenForWriting(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

bool Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string RecordFile() {
    const char* target = std::getenv("QUORVEL_RECORD_FILE");
    return target != nullptr ? target : std::string();
}

} // namespace

#endif

int main(int argc, char** argv) {
    const std::string target = RecordFile();
    if (target.empty()) {
        return 2;
    }
    const std::string partial = target + ".partial";
    std::FILE* out = OpenForWriting(partial);
    if (out == nullptr) {
        return 1;
    }
    for (const std::string& argument : Arguments(argc, argv)) {
        std::fwrite(argument.data(), 1, argument.size(), out);
        std::fputc('\0', out);
    }
    std::fclose(out);
    return Rename(partial, target) ? 0 : 1;
}
