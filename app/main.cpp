/*
 * Entry point: scans argv to decide whether a window system is needed, parses the command line
 * with Qt, hands at most one menu file to the global application object and runs it until its
 * window ends.
 */
#include "app/main_app.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

quorvel::app::CMainApp theApp;

// True when any argument after the program name equals one of these spellings exactly; a combined
// flag such as -hv does not match.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "-?", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Help and version need no display, so they are answered before the window system is opened.
    std::unique_ptr<QCoreApplication> application;
    if (AsksForHelpOrVersion(argc, argv)) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        application = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Checks the command menu file of a Half-Life engine game, in a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The menu file to check (default: commandmenu.txt here)."),
                                 QStringLiteral("[FILE]"));
    // process() itself prints help, version or an option error and exits, so only a normal run
    // gets past here.
    parser.process(*application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("quorvel: one menu file at a time\nTry 'quorvel --help' for more information.\n", stderr);
        return 3;
    }
    if (!files.isEmpty()) {
        theApp.m_strStartMenu = files.front();
    }
    // Returns once the main window has ended; its result is ignored and the status is 0.
    theApp.InitInstance();
    return 0;
}
