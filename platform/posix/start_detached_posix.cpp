#include "platform/desktop.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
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

std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const std::string& resolved, const std::vector<char*>& argv, int statusPipe) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(resolved.c_str(), argv.data(), environ);
    const int error = errno;
    WriteAll(statusPipe, &error, sizeof error);
    ::_exit(127);
}

// What a failed exec wrote to the status pipe: its errno, or 0 when the exec worked.
int ReadExecError(int statusPipe) {
    int error = 0;
    ssize_t got;
    do {
        got = ::read(statusPipe, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0 ? 0 : (error != 0 ? error : EIO);
}

class FollowedLaunch final : public Launch {
public:
    FollowedLaunch(std::string program, pid_t pid, int patienceMs)
        : m_program(std::move(program)), m_pid(pid),
          m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs)) {}
    ~FollowedLaunch() override { LetGo(); }

    bool decided() override {
        if (m_decided) {
            return true;
        }
        int status = 0;
        pid_t ended;
        do {
            ended = ::waitpid(m_pid, &status, WNOHANG);
        } while (ended < 0 && errno == EINTR);
        if (ended == m_pid) {
            m_pid = -1;
            m_decided = true;
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                m_failure = LaunchFailure::Ended(m_program, WEXITSTATUS(status));
            } else if (WIFSIGNALED(status)) {
                m_failure = LaunchFailure::Stopped(m_program, WTERMSIG(status));
            }
        } else if (ended < 0 || std::chrono::steady_clock::now() >= m_deadline) {
            // Still running after a while: it started what it was asked to (an editor in the foreground).
            m_decided = true;
            LetGo();
        }
        return m_decided;
    }
    std::optional<LaunchFailure> failure() const override { return m_failure; }

private:
    // A child nobody follows any more is still reaped when it ends, so that it never lingers as a zombie.
    void LetGo() {
        if (m_pid > 0) {
            std::thread([pid = m_pid] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            m_pid = -1;
        }
    }

    std::string m_program;
    pid_t m_pid;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_decided = false;
    std::optional<LaunchFailure> m_failure;
};

} // namespace

std::unique_ptr<Launch> startFollowed(const std::string& program, const std::vector<std::string>& arguments,
                                      int patienceMs) {
    const std::string resolved = ResolveProgram(program);
    if (resolved.empty()) {
        return std::make_unique<DecidedLaunch>(LaunchFailure::NotStarted(program, ENOENT));
    }
    const std::vector<char*> argv = Argv(program, arguments);
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        return std::make_unique<DecidedLaunch>(LaunchFailure::NotStarted(program, errno));
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(status[0]);
        ::close(status[1]);
        return std::make_unique<DecidedLaunch>(LaunchFailure::NotStarted(program, error));
    }
    if (child == 0) {
        ::close(status[0]);
        // Its own session, so that closing the terminal Quorvel was started from leaves the program open.
        ::setsid();
        ExecChild(resolved, argv, status[1]);
    }
    ::close(status[1]);
    const int error = ReadExecError(status[0]);
    ::close(status[0]);
    if (error != 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return std::make_unique<DecidedLaunch>(LaunchFailure::NotStarted(program, error));
    }
    return std::make_unique<FollowedLaunch>(program, child, patienceMs);
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string resolved = ResolveProgram(program);
    if (resolved.empty()) {
        return false;
    }
    const std::vector<char*> argv = Argv(program, arguments);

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
            ExecChild(resolved, argv, status[1]);
        }
        ::_exit(0);
    }

    ::close(status[1]);
    int middleStatus = 0;
    while (::waitpid(middle, &middleStatus, 0) < 0 && errno == EINTR) {
    }
    const int error = ReadExecError(status[0]);
    ::close(status[0]);
    return error == 0;
}

} // namespace quorvel::platform
