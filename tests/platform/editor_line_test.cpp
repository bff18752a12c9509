// The line forms of the editors that take one, the same on every system.
#include "platform/editor_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::platform {
namespace {

using Arguments = std::optional<std::vector<std::string>>;

TEST(EditorArgumentsAt, EachEditorInItsOwnForm) {
    struct Case {
        std::string program;
        Arguments arguments; // for "/m/menu.txt" at line 204
    };
    const Case cases[] = {
        {"gedit", std::vector<std::string>{"+204", "/m/menu.txt"}},
        {"/usr/bin/nvim", std::vector<std::string>{"+204", "/m/menu.txt"}},
        {"kate", std::vector<std::string>{"--line", "204", "/m/menu.txt"}},
        {"code", std::vector<std::string>{"--goto", "/m/menu.txt:204"}},
        {"hx", std::vector<std::string>{"/m/menu.txt:204"}},
        {R"(C:\Program Files\Notepad++\NOTEPAD++.EXE)", std::vector<std::string>{"-n204", "/m/menu.txt"}},
        {R"(C:\Program Files\Sublime Text\sublime_text.exe)", std::vector<std::string>{"/m/menu.txt:204"}},
        // Editors that take no line, or programs that only start another one: the file alone.
        {R"(C:\Windows\notepad.exe)", std::nullopt},
        {"flatpak", std::nullopt},
        {"gedit-helper", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editorArgumentsAt(c.program, "/m/menu.txt", 204), c.arguments) << c.program;
    }
    EXPECT_EQ(editorArgumentsAt("gedit", "/m/menu.txt", 0), std::nullopt);
}

} // namespace
} // namespace quorvel::platform
