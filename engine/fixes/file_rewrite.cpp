#include "quorvel/fixes/file_rewrite.h"

#include "engine/reading/open_menu_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace quorvel::engine::fixes {

namespace {

// Names are UTF-8 on every system; a path made from a plain string would read them in the Windows code page.
std::filesystem::path PathOf(const std::string& name) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

std::string NameOf(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

RewriteResult Failure(std::string step, int error) {
    return {RewriteStatus::Failed, error != 0 ? error : EIO, std::move(step), {}};
}

// Whether the file still holds `expected`; nullopt with `error` set when it cannot be read.
std::optional<bool> StillHolds(const std::string& path, std::string_view expected, int& error) {
    std::string now;
    if (!ReadWholeFile(path, now, error)) {
        return std::nullopt;
    }
    return now == expected;
}

// The permission bits of the file, for the file that replaces it.
struct Owner {
    unsigned mode = 0644;
#ifndef _WIN32
    uid_t user = 0;
    gid_t group = 0;
    bool known = false;
#endif
};

Owner OwnerOf(const std::string& path) {
    Owner owner;
#ifdef _WIN32
    std::error_code ignored;
    const auto perms = std::filesystem::status(PathOf(path), ignored).permissions();
    owner.mode = static_cast<unsigned>(perms) & 0777U;
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        owner.mode = static_cast<unsigned>(info.st_mode) & 07777U;
        owner.user = info.st_uid;
        owner.group = info.st_gid;
        owner.known = true;
    }
#endif
    return owner;
}

std::string RandomSuffix() {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kDigits[random() % 36];
    }
    return suffix;
}

// A new file beside `path` that no one else has opened; its name goes to `tempName`.
int CreateTemporary(const std::string& path, std::string& tempName, int& error) {
    const std::filesystem::path target = PathOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden and named after the file, so that a temporary file left by a crash is recognised.
        tempName =
            NameOf(target.parent_path() / PathOf("." + NameOf(target.filename()) + "." + RandomSuffix()));
#ifdef _WIN32
        int fd = -1;
        error = ::_wsopen_s(&fd, PathOf(tempName).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                            _SH_DENYNO, _S_IREAD | _S_IWRITE);
        if (error == 0) {
            return fd;
        }
#else
        const int fd = ::open(tempName.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return fd;
        }
        error = errno;
#endif
        if (error != EEXIST) {
            return -1;
        }
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
#ifdef _WIN32
        const unsigned chunk = bytes.size() > (1U << 30) ? (1U << 30) : static_cast<unsigned>(bytes.size());
        const int written = ::_write(fd, bytes.data(), chunk);
#else
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
#endif
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes `bytes` to a temporary file beside `path` with the owner's permissions and flushes them to the
// disk. The temporary file is removed again when anything fails.
RewriteResult WriteTemporary(const std::string& path, std::string_view bytes, const Owner& owner,
                             std::string& tempName) {
    int error = 0;
    const int fd = CreateTemporary(path, tempName, error);
    if (fd < 0) {
        return Failure("cannot create a temporary file in its folder", error);
    }
    bool written = WriteAll(fd, bytes, error);
#ifdef _WIN32
    written = written && ::_commit(fd) == 0;
    if (!written && error == 0) {
        error = errno;
    }
    const bool closed = ::_close(fd) == 0;
#else
    if (written && ::fchmod(fd, static_cast<mode_t>(owner.mode)) != 0) {
        written = false;
        error = errno;
    }
    if (written && owner.known && (owner.user != ::geteuid() || owner.group != ::getegid())) {
        // Only the superuser may give a file away; anyone else's copy stays theirs, as an editor's would.
        [[maybe_unused]] const int ignored = ::fchown(fd, owner.user, owner.group);
    }
    if (written && ::fsync(fd) != 0) {
        written = false;
        error = errno;
    }
    const bool closed = ::close(fd) == 0;
#endif
    if (!closed && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(PathOf(tempName), ignored);
        return Failure("cannot write a temporary file in its folder", error);
    }
#ifdef _WIN32
    std::error_code ignored;
    std::filesystem::permissions(PathOf(tempName), static_cast<std::filesystem::perms>(owner.mode), ignored);
#endif
    return {};
}

// The rename is in the folder's own records only once the folder is flushed too.
void FlushFolder([[maybe_unused]] const std::string& path) {
#ifndef _WIN32
    const std::string folder = NameOf(PathOf(path).parent_path());
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// `bytes` become the content of `path` in one step. With `expected`, only while the file still holds it.
RewriteResult ReplaceFile(const std::string& path, std::string_view bytes, const Owner& owner,
                          const std::string_view* expected) {
    std::string tempName;
    RewriteResult result = WriteTemporary(path, bytes, owner, tempName);
    if (result.status != RewriteStatus::Written) {
        return result;
    }
    std::error_code ignored;
    if (expected != nullptr) {
        int error = 0;
        const std::optional<bool> same = StillHolds(path, *expected, error);
        if (same != true) {
            std::filesystem::remove(PathOf(tempName), ignored);
            return same ? RewriteResult{RewriteStatus::ChangedSinceRead, 0, "changed since it was read", {}}
                        : Failure("cannot read it again", error);
        }
    }
    std::error_code renamed;
    std::filesystem::rename(PathOf(tempName), PathOf(path), renamed);
    if (renamed) {
        std::filesystem::remove(PathOf(tempName), ignored);
        return Failure("cannot replace it", renamed.value());
    }
    FlushFolder(path);
    return {};
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, int& error) {
    std::FILE* file = openMenuFile(path, error);
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, count);
    }
    const bool failed = std::ferror(file) != 0;
    error = failed ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    return !failed;
}

RewriteResult RewriteFile(const std::string& path, std::string_view oldBytes, std::string_view newBytes,
                          Backup backup) {
    // A link stays a link: its target gets the new bytes.
    std::string target = path;
    std::error_code linkError;
    if (std::filesystem::is_symlink(PathOf(path), linkError)) {
        const std::filesystem::path resolved = std::filesystem::canonical(PathOf(path), linkError);
        if (linkError) {
            return Failure("cannot follow the link", linkError.value());
        }
        target = NameOf(resolved);
    }

    int error = 0;
    const std::optional<bool> same = StillHolds(target, oldBytes, error);
    if (!same) {
        return Failure("cannot read it again", error);
    }
    if (!*same) {
        return {RewriteStatus::ChangedSinceRead, 0, "changed since it was read", {}};
    }
    const Owner owner = OwnerOf(target);
    std::string backupName;
    if (backup == Backup::Keep) {
        backupName = path + ".bak";
        RewriteResult kept = ReplaceFile(backupName, oldBytes, owner, nullptr);
        if (kept.status != RewriteStatus::Written) {
            kept.step = "cannot keep the old text in " + backupName + ": " + kept.step;
            return kept;
        }
    }
    RewriteResult result = ReplaceFile(target, newBytes, owner, &oldBytes);
    if (result.status == RewriteStatus::Written) {
        result.backup = backupName;
    }
    return result;
}

} // namespace quorvel::engine::fixes
