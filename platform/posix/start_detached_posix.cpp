#include "platform/desktop.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorvel::platform {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The PATH search happens here, before fork, because between fork and exec only async-signal-safe calls
// are allowed and execvp is not one of them.
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char* pathVariable = std::getenv("PATH");
    const std::string path = pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    std::string::size_type begin = 0;
    while (begin <= path.size()) {
        std::string::size_type end = path.find(':', begin);
        if (end == std::string::npos) {
            end = path.size();
        }
        // An empty PATH element means the current folder.
        std::string dir = end > begin ? path.substr(begin, end - begin) : std::string(".");
        std::string candidate = dir + "/" + program;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
        begin = end + 1;
    }
    return {};
}

ssize_t WriteAll(int fd, const void* data, std::size_t size) {
    ssize_t written;
    do {
        written = ::write(fd, data, size);
    } while (written < 0 && errno == EINTR);
    return written;
}

} // namespace

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string resolved = ResolveProgram(program);
    if (resolved.empty()) {
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it empty.
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        return false;
    }

    // Two forks: the middle process exits at once and is reaped here, so the program we start is adopted
    // by init and never lingers as our zombie, however long it runs.
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    if (middle == 0) {
        ::close(status[0]);
        // Its own session, so that closing the terminal Quorvel was started from leaves the editor open.
        ::setsid();
        const pid_t child = ::fork();
        if (child < 0) {
            const int error = errno;
            WriteAll(status[1], &error, sizeof error);
            ::_exit(1);
        }
        if (child == 0) {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            ::execve(resolved.c_str(), argv.data(), environ);
            const int error = errno;
            WriteAll(status[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(0);
    }

    ::close(status[1]);
    int middleStatus = 0;
    while (::waitpid(middle, &middleStatus, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = ::read(status[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(status[0]);
    return got == 0;
}

} // namespace quorvel::platform
