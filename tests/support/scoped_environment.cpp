/*
 * Reads and writes this process's environment variables as UTF-8 and lets ScopedEnvironment undo
 * its changes. change stores a variable's value from before its first change in m_saved, then
 * writes the new one. The destructor writes every saved value back, clearing variables that were
 * not set before. On Windows the values go through the wide-character API and are converted from
 * and to UTF-8; elsewhere getenv, setenv and unsetenv take the bytes as they are.
 */
#include "scoped_environment.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvel::test {

namespace {

#ifdef _WIN32
std::wstring Wide(const std::string& utf8) {
    // Converts exactly the string's length rather than up to a NUL, so the result carries no
    // terminator; empty input gives size 0 and an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

std::optional<std::string> ReadVariable(const std::string& name) {
    const std::wstring wideName = Wide(name);
    // With no buffer the call returns the size needed, including the terminating NUL, and 0 is
    // taken to mean the variable is not set.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    // The second call returns the length without the NUL, so the resize drops the terminator
    // before the conversion.
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return Utf8(value);
}

// Both the process's block, which started programs inherit, and the C runtime's copy, which getenv reads.
void Write(const std::string& name, const std::optional<std::string>& value) {
    const std::wstring wideName = Wide(name);
    SetEnvironmentVariableW(wideName.c_str(), value ? Wide(*value).c_str() : nullptr);
    // An empty value passed to _wputenv_s removes the variable from the runtime's copy, matching
    // the null that removes it from the process block.
    _wputenv_s(wideName.c_str(), value ? Wide(*value).c_str() : L"");
}
#else
std::optional<std::string> ReadVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void Write(const std::string& name, const std::optional<std::string>& value) {
    // The final 1 lets setenv overwrite a value that is already set.
    value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
}
#endif

} // namespace

std::optional<std::string> EnvironmentValue(const std::string& name) {
    return ReadVariable(name);
}

ScopedEnvironment::ScopedEnvironment(const std::string& name, const std::optional<std::string>& value) {
    change(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    // Each name appears once, so a variable changed several times is restored only to the value it
    // had before the first change.
    for (const auto& [name, value] : m_saved) {
        Write(name, value);
    }
}

void ScopedEnvironment::change(const std::string& name, const std::optional<std::string>& value) {
    m_saved.try_emplace(name, ReadVariable(name)); // the value before this scope, kept at the first change only
    Write(name, value);
}

} // namespace quorvel::test
