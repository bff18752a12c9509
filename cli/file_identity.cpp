#include "cli/file_identity.h"

#include "cli/options.h"

#include <sys/stat.h>

namespace quorvel::cli {

namespace {

std::optional<FileIdentity> IdentityOf(const struct stat& info) {
#ifdef _WIN32
    // The C runtime gives no file numbers on Windows: every file would look the same.
    (void)info;
    return std::nullopt;
#else
    return FileIdentity{static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino)};
#endif
}

std::optional<FileIdentity> IdentityOfStream(std::FILE* stream, bool regularOnly) {
    struct stat info {};
    if (stream == nullptr || ::fstat(::fileno(stream), &info) != 0) {
        return std::nullopt;
    }
    if (regularOnly && !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return IdentityOf(info);
}

} // namespace

std::optional<FileIdentity> OutputFileIdentity(std::FILE* out) {
    return IdentityOfStream(out, true);
}

std::optional<FileIdentity> InputFileIdentity(const std::string& path, std::FILE* standardInput) {
    if (path == kStandardInput) {
        return IdentityOfStream(standardInput, false);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return IdentityOf(info);
}

} // namespace quorvel::cli
