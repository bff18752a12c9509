#include "platform/desktop.h"
#include "platform/x11/desktop_entry_x11.h"
#include "platform/x11/mime_apps_x11.h"
#include "platform/x11/web_browser_x11.h"

#include <cerrno>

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

// The desktop's text editor: the default application for plain text. Quorvel itself never counts, and
// xdg-open stands in when no editor is registered or the registered one cannot be started.
std::unique_ptr<Launch> StartTextEditor(const std::string& file) {
    const std::string ownEntry = std::string(kApplicationId) + ".desktop";
    if (auto exec =
            x11::defaultApplicationCommand(x11::XdgDirectories::fromEnvironment(), "text/plain", ownEntry)) {
        if (auto launch = StartExecLine(*exec, AsFileArgument(file))) {
            const bool couldNotStart =
                (*launch)->decided() && (*launch)->failure() && (*launch)->failure()->error != 0;
            if (!couldNotStart) {
                return std::move(*launch);
            }
        }
    }
    return startFollowed("xdg-open", {AsFileArgument(file)});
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
        return StartTextEditor(file);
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
