#include "platform/desktop.h"
#include "platform/editor_line.h"
#include "platform/x11/desktop_entry_x11.h"
#include "platform/x11/mime_apps_x11.h"
#include "platform/x11/web_browser_x11.h"

#include <cerrno>
#include <cstdlib>

namespace quorvel::platform {

namespace {

// xdg-open reads an argument that starts with '-' as an option; "./" in front names the same file.
std::string AsFileArgument(const std::string& file) {
    return !file.empty() && file[0] == '-' ? "./" + file : file;
}

// Starts the program of an Exec line with `argument` after it; nothing when the line names no program.
std::optional<std::unique_ptr<Launch>> StartExecLine(const std::string& exec, const std::string& argument) {
    auto arguments = x11::splitExecLine(exec);
    if (!arguments || arguments->empty()) {
        return std::nullopt;
    }
    const std::string program = arguments->front();
    arguments->erase(arguments->begin());
    arguments->push_back(argument);
    return startFollowed(program, *arguments);
}

// A program that could not be started at all (not found, not executable): the next choice is tried.
bool CouldNotStart(Launch& launch) {
    return launch.decided() && launch.failure() && launch.failure()->error != 0;
}

// A terminal and the option after which it runs a program, every argument after it its own argv element
// (none: the program follows directly).
struct Terminal {
    std::string program;
    std::string runOption;
};

// The desktop's terminal: Debian's x-terminal-emulator, else the one $TERMINAL names, else the first of the
// common ones that starts.
std::vector<Terminal> TerminalChoices() {
    std::vector<Terminal> terminals{{"x-terminal-emulator", "-e"}};
    if (const char* chosen = std::getenv("TERMINAL"); chosen != nullptr && *chosen != '\0') {
        terminals.push_back({chosen, "-e"});
    }
    const Terminal common[] = {{"gnome-terminal", "--"}, {"konsole", "-e"},   {"xfce4-terminal", "-x"},
                               {"mate-terminal", "-x"},  {"alacritty", "-e"}, {"kitty", ""},
                               {"foot", ""},             {"xterm", "-e"}};
    terminals.insert(terminals.end(), std::begin(common), std::end(common));
    return terminals;
}

// Starts `command` in a terminal window; nothing when no terminal could be started.
std::unique_ptr<Launch> StartInTerminal(const std::vector<std::string>& command) {
    for (const Terminal& terminal : TerminalChoices()) {
        std::vector<std::string> arguments;
        if (!terminal.runOption.empty()) {
            arguments.push_back(terminal.runOption);
        }
        arguments.insert(arguments.end(), command.begin(), command.end());
        auto launch = startFollowed(terminal.program, arguments);
        if (!CouldNotStart(*launch)) {
            return launch;
        }
    }
    return nullptr;
}

// The desktop's text editor: the default application for plain text, at `line` when it takes one (else
// with the file alone), in a terminal when its entry asks for one. Quorvel itself never counts, and
// xdg-open stands in when no editor is registered or the registered one cannot be started.
std::unique_ptr<Launch> StartTextEditor(const std::string& file, std::optional<std::int64_t> line) {
    const std::string argument = AsFileArgument(file);
    const std::string ownEntry = std::string(kApplicationId) + ".desktop";
    if (auto entry = x11::defaultApplication(x11::XdgDirectories::fromEnvironment(), "text/plain", ownEntry)) {
        auto command = x11::splitExecLine(entry->exec);
        if (command && !command->empty()) {
            auto atLine = line ? editorArgumentsAt(command->front(), argument, *line) : std::nullopt;
            if (atLine) {
                command->insert(command->end(), atLine->begin(), atLine->end());
            } else {
                command->push_back(argument);
            }
            std::unique_ptr<Launch> launch;
            if (entry->terminal) {
                launch = StartInTerminal(*command);
            } else {
                const std::string program = command->front();
                command->erase(command->begin());
                launch = startFollowed(program, *command);
            }
            if (launch && !CouldNotStart(*launch)) {
                return launch;
            }
        }
    }
    return startFollowed("xdg-open", {argument});
}

// xdg-open hands a file to the desktop's default application for its type: the text editor for a menu,
// the browser for the help page. Each launch is followed for a moment, so that its failure can be shown.
class X11Desktop final : public Desktop {
public:
    bool findTopLevelWindow(std::string_view title) override { return platform::findTopLevelWindow(title); }
    void openInTextEditor(const std::string& file) override {
        startDetached("xdg-open", {AsFileArgument(file)});
    }
    void openHelpPage(const std::string& page) override { startDetached("xdg-open", {AsFileArgument(page)}); }
    LaunchResult openUrl(const std::string& url) override { return x11::openUrl(url); }
    std::optional<std::string> registeredWebBrowserCommand() override {
        return x11::registeredWebBrowserCommand();
    }
    LaunchResult startCommandLine(const std::string& command, const std::string& url) override {
        return x11::startCommandLine(command, url);
    }
    void warningBeep() override { x11::warningBeep(); }

    std::unique_ptr<Launch> startTextEditor(const std::string& file) override {
        return StartTextEditor(file, std::nullopt);
    }
    std::unique_ptr<Launch> startTextEditorAt(const std::string& file, std::int64_t line) override {
        return StartTextEditor(file, line);
    }
    std::unique_ptr<Launch> startHelpPage(const std::string& page) override {
        return startFollowed("xdg-open", {AsFileArgument(page)});
    }
    std::unique_ptr<Launch> startUrl(const std::string& url) override {
        return startFollowed("xdg-open", {url});
    }
    std::unique_ptr<Launch> startBrowserCommand(const std::string& command, const std::string& url) override {
        if (auto launch = StartExecLine(command, url)) {
            return std::move(*launch);
        }
        return std::make_unique<DecidedLaunch>(LaunchFailure::NotStarted(command, ENOEXEC));
    }
};

} // namespace

Desktop& systemDesktop() {
    static X11Desktop desktop;
    return desktop;
}

} // namespace quorvel::platform
