/*
 * Opens an unnamed scratch file for reading and writing that disappears once it is closed. On
 * POSIX systems it first tries an O_TMPFILE file in the temporary folder, then an mkstemp file
 * unlinked at once, and wraps the descriptor in a binary stream; elsewhere it uses std::tmpfile.
 * On failure it returns -1 or nullptr with errno set.
 */
#include "quorvel/temporary_file.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace quorvel::engine {

#if defined(__unix__) || defined(__APPLE__)

int OpenTemporaryFileDescriptor() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        // Passes the filesystem error on through errno, the way the other failures report theirs.
        errno = error.value();
        return -1;
    }
#if defined(O_TMPFILE)
    if (const int file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); file >= 0) {
        return file;
    }
#endif
    // Where the file system has no unnamed files: a fresh name, created exclusively, removed at once.
    std::string name = (folder / "quorvel-XXXXXX").string();
    const int file = mkstemp(name.data());
    if (file >= 0) {
        unlink(name.c_str());
        fcntl(file, F_SETFD, FD_CLOEXEC);
    }
    return file;
}

std::FILE* OpenTemporaryFile() {
    const int file = OpenTemporaryFileDescriptor();
    if (file < 0) {
        return nullptr;
    }
    std::FILE* stream = fdopen(file, "w+b");
    if (stream == nullptr) {
        // close may change errno, so the fdopen error is saved and restored for the caller.
        const int error = errno;
        close(file);
        errno = error;
    }
    return stream;
}

#else

std::FILE* OpenTemporaryFile() {
    return std::tmpfile(); // the C runtime's own temporary folder
}

#endif

} // namespace quorvel::engine
