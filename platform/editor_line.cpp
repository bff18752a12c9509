/*
 * Turns an editor program and a line into the arguments that open a file at that line.
 * editorArgumentsAt reduces the program to its bare name with ProgramName and looks that name up
 * in kKnownEditors. The table entry's LineForm then picks the argument shape. An unknown editor,
 * or a line below 1, gets nothing, and the caller then opens the file without a line.
 */
#include "platform/editor_line.h"

#include <algorithm>
#include <array>

namespace quorvel::platform {

namespace {

enum class LineForm { PlusLine, LineOption, Goto, Suffix, NotepadPlusPlus };

struct KnownEditor {
    std::string_view name;
    LineForm form;
};

// The lookup compares whole names exactly, so every entry must be lower case and without ".exe" to
// ever match; on a repeated name the first entry wins.
constexpr std::array kKnownEditors{
    KnownEditor{"gedit", LineForm::PlusLine},
    KnownEditor{"gnome-text-editor", LineForm::PlusLine},
    KnownEditor{"pluma", LineForm::PlusLine},
    KnownEditor{"xed", LineForm::PlusLine},
    KnownEditor{"mousepad", LineForm::PlusLine},
    KnownEditor{"geany", LineForm::PlusLine},
    KnownEditor{"vi", LineForm::PlusLine},
    KnownEditor{"vim", LineForm::PlusLine},
    KnownEditor{"gvim", LineForm::PlusLine},
    KnownEditor{"nvim", LineForm::PlusLine},
    KnownEditor{"nano", LineForm::PlusLine},
    KnownEditor{"emacs", LineForm::PlusLine},
    KnownEditor{"emacsclient", LineForm::PlusLine},
    KnownEditor{"micro", LineForm::PlusLine},
    KnownEditor{"kate", LineForm::LineOption},
    KnownEditor{"kwrite", LineForm::LineOption},
    KnownEditor{"code", LineForm::Goto},
    KnownEditor{"code-oss", LineForm::Goto},
    KnownEditor{"codium", LineForm::Goto},
    KnownEditor{"vscodium", LineForm::Goto},
    KnownEditor{"subl", LineForm::Suffix},
    KnownEditor{"sublime_text", LineForm::Suffix},
    KnownEditor{"hx", LineForm::Suffix},
    KnownEditor{"helix", LineForm::Suffix},
    KnownEditor{"notepad++", LineForm::NotepadPlusPlus},
};

// The program's own name: its last path part in lower case, without ".exe".
std::string ProgramName(std::string_view program) {
    // Both separators count on every system, so "C:\Tools\Notepad++.EXE" and "/usr/bin/gvim" both
    // reduce to their last part, giving "notepad++" and "gvim".
    const std::size_t slash = program.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? program : program.substr(slash + 1));
    // Only ASCII letters are lowered; other bytes, such as those of UTF-8 names, stay as they are,
    // and no locale is involved.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The suffix is checked after lowering, so ".EXE" is cut as well.
    if (name.ends_with(".exe")) {
        name.resize(name.size() - 4);
    }
    return name;
}

} // namespace

std::optional<std::vector<std::string>> editorArgumentsAt(std::string_view program, const std::string& file,
                                                          std::int64_t line) {
    const std::string name = ProgramName(program);
    const auto known = std::find_if(kKnownEditors.begin(), kKnownEditors.end(),
                                    [&](const KnownEditor& editor) { return editor.name == name; });
    // A line of 0 or a negative line is treated like an unknown editor rather than passed on.
    if (known == kKnownEditors.end() || line < 1) {
        return std::nullopt;
    }
    const std::string number = std::to_string(line);
    switch (known->form) {
    case LineForm::PlusLine:
        return std::vector<std::string>{"+" + number, file};
    case LineForm::LineOption:
        return std::vector<std::string>{"--line", number, file};
    case LineForm::Goto:
        // Here file and number share one argument, "a.txt:42", after "--goto".
        return std::vector<std::string>{"--goto", file + ":" + number};
    case LineForm::Suffix:
        return std::vector<std::string>{file + ":" + number};
    case LineForm::NotepadPlusPlus:
        return std::vector<std::string>{"-n" + number, file};
    }
    // Reached only for a LineForm value outside the listed cases.
    return std::nullopt;
}

} // namespace quorvel::platform
