#include "app/qt/main_app.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

quorvel::app::CMainApp theApp;

// Exit statuses, as the manual page lists them.
constexpr int kExitNoDisplay = 2;
constexpr int kExitUsage = 3;

// The options Qt's window system takes from the command line itself (QGuiApplication, QApplication and the
// X11 platform), with whether each takes a value. They are known here so that they can be told from
// mistakes before any display is opened.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtWindowOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},       {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"reverse", false},           {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},
    {"stylesheet", true},   {"widgetcount", false},       {"qmljsdebugger", true},
};

bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            return false;
        }
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

void AddOwnOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Checks the command menu file of a Half-Life engine game, in a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The menu file to check (default: commandmenu.txt here)."),
                                 QStringLiteral("[FILE]"));
}

int UsageError(const QString& message) {
    std::fprintf(stderr, "quorvel: %s Try 'quorvel --help'.\n", qPrintable(message));
    return kExitUsage;
}

// Reads the command line before any display is needed: a mistake is reported in one line, never as a crash
// for want of a window.
int CheckUsage(int argc, char** argv) {
    QCoreApplication probe(argc, argv);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddOwnOptions(parser);
    for (const QtOption& option : kQtWindowOptions) {
        QCommandLineOption known(QString::fromLatin1(option.name));
        if (option.takesValue) {
            known.setValueName(QStringLiteral("value"));
        }
        parser.addOption(known);
    }
    if (!parser.parse(probe.arguments())) {
        return UsageError(parser.errorText());
    }
    if (parser.positionalArguments().size() > 1) {
        return UsageError(QStringLiteral("One menu file at a time."));
    }
    return 0;
}

// While the window system starts, its complaints are held back; if it cannot start at all, the one that
// says why becomes a one-line error instead of an abort.
QString g_windowSystemComplaint;

void WindowSystemStartHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const QString reason =
            g_windowSystemComplaint.isEmpty() ? message.section(u'\n', 0, 0) : g_windowSystemComplaint;
        std::fprintf(stderr, "quorvel: cannot show the window: %s\n", qPrintable(reason.trimmed()));
        std::_Exit(kExitNoDisplay);
    }
    const bool platformCategory =
        context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0;
    if (platformCategory && type == QtWarningMsg && g_windowSystemComplaint.isEmpty()) {
        g_windowSystemComplaint = message;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelpOrVersion(argc, argv)) {
#ifdef Q_OS_UNIX
        // Help and version need no display; the window system is started on none so that --help-all lists
        // its options as well, whatever platform the environment names (an empty name, or xcb where no X
        // server runs, would fail to start).
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    } else if (const int status = CheckUsage(argc, argv); status != 0) {
        return status;
    }

    const QtMessageHandler previous = qInstallMessageHandler(WindowSystemStartHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);
    if (!g_windowSystemComplaint.isEmpty()) {
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(g_windowSystemComplaint));
    }
    QCoreApplication::setApplicationName(QStringLiteral("quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QCommandLineParser parser;
    AddOwnOptions(parser);
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return UsageError(QStringLiteral("One menu file at a time."));
    }
    if (!files.isEmpty()) {
        // The name as the system gave it: a name in another encoding would not survive a trip through text.
        // The window system has taken its own options out of argv by now.
        theApp.m_strStartMenu = files.front().toLocal8Bit().toStdString();
        for (int i = 1; i < argc; ++i) {
            if (QString::fromLocal8Bit(argv[i]) == files.front()) {
                theApp.m_strStartMenu = argv[i];
                break;
            }
        }
    }
    theApp.InitInstance();
    return 0;
}
