// Stands in for a program the desktop layer starts: writes its arguments (without argv[0]), each ended
// by a NUL byte, to the file named by QUORVEL_RECORD_FILE, through a temporary name so that a reader
// never sees half a record.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* target = std::getenv("QUORVEL_RECORD_FILE");
    if (target == nullptr) {
        return 2;
    }
    const std::string partial = std::string(target) + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) {
        return 1;
    }
    std::fprintf(out, "%s", argv[0]);
    std::fputc('\0', out);
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], out);
        std::fputc('\0', out);
    }
    std::fclose(out);
    return std::rename(partial.c_str(), target) == 0 ? 0 : 1;
}
