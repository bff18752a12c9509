#pragma once

#include <map>
#include <optional>
#include <string>

namespace quorvel::test {

// The variable's value, UTF-8; nothing when it is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);

// Sets or clears environment variables of this process (and so of the programs it starts) for one scope, and
// puts the old values back at its end. Names and values are UTF-8 on every system.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // One variable; `value` nothing clears it.
    ScopedEnvironment(const std::string& name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value) { change(name, value); }
    void unset(const std::string& name) { change(name, std::nullopt); }

private:
    void change(const std::string& name, const std::optional<std::string>& value);

    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace quorvel::test
