/*
 * Gives a file an identity to compare for sameness. On POSIX that is the device and inode from
 * stat or fstat; on Windows it is the volume serial number and 64-bit file index of an open
 * handle. Output is identified only when it is a regular file, or a disk file on Windows. An input
 * of "-" is identified through the standard-input stream, and any other path by stat or by opening
 * it. Every failure gives an empty optional.
 */
#include "cli/file_identity.h"

#include "cli/options.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <io.h>
#include <string_view>
#else
#include <sys/stat.h>
#endif

namespace quorvel::cli {

namespace {

#ifdef _WIN32

// The C runtime gives no file numbers on Windows; the volume and the file index tell a file as the device and
// the inode do elsewhere.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info)) {
        return std::nullopt;
    }
    // The index's two 32-bit halves join into one number: high 1 and low 2 give 0x100000002.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOfStream(std::FILE* stream, bool regularOnly) {
    if (stream == nullptr) {
        return std::nullopt;
    }
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    // A pipe or console handle is not FILE_TYPE_DISK, so output there has no identity.
    if (regularOnly && ::GetFileType(handle) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    return IdentityOfHandle(handle);
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    // The path's bytes are read as UTF-8 and widened for CreateFileW.
    const std::u8string_view utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
    // No access asked for: opening only to ask which file it is, never to read or change it.
    const HANDLE handle = ::CreateFileW(std::filesystem::path(utf8).wstring().c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    // The identity is taken before the handle is closed, and the handle is closed whether that
    // succeeded or not.
    const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    ::CloseHandle(handle);
    return identity;
}

#else

FileIdentity IdentityOf(const struct stat& info) {
    return FileIdentity{static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino)};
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

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link and its target get the same identity.
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return IdentityOf(info);
}

#endif

} // namespace

std::optional<FileIdentity> OutputFileIdentity(std::FILE* out) {
    return IdentityOfStream(out, true);
}

std::optional<FileIdentity> InputFileIdentity(const std::string& path, std::FILE* standardInput) {
    if (path == kStandardInput) {
        return IdentityOfStream(standardInput, false);
    }
    return IdentityOfPath(path);
}

} // namespace quorvel::cli
