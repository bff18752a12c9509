#include "platform/desktop.h"
#include "platform/x11/web_browser_x11.h"

namespace quorvel::platform {

namespace {

// xdg-open reads an argument that starts with '-' as an option; "./" in front names the same file.
std::string AsFileArgument(const std::string& file) {
    return !file.empty() && file[0] == '-' ? "./" + file : file;
}

// xdg-open hands a file to the desktop's default application for its type: the text editor for a menu,
// the browser for the help page. Neither is waited for.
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
};

} // namespace

Desktop& systemDesktop() {
    static X11Desktop desktop;
    return desktop;
}

} // namespace quorvel::platform
