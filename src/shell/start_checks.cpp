/// @brief What the program settles before it has a window: --help, --version and the display.
#include "shell/start_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quavix {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

const char* Shown(const char* name) { return IsSet(name) ? std::getenv(name) : "not set"; }

bool PlatformChosen(int argc, char** argv) {
    if (IsSet("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    return false;
}

QtMessageHandler qtHandler = nullptr;

// Qt reports a display it cannot open as a fatal message and aborts; while the application
// object is being made, such a message ends the program the way a missing display does.
void EndOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "quavix: cannot reach a display (DISPLAY %s, WAYLAND_DISPLAY %s)\n", Shown("DISPLAY"),
                 Shown("WAYLAND_DISPLAY"));
    std::_Exit(1);
}

}  // namespace

std::optional<int> EndBeforeWindow(QCommandLineParser& args, int argc, char** argv) {
    // Qt's own options (-platform, -style, ...) are unknown to `args` until the application object
    // exists, so the words are only looked at here; their errors are reported once it does.
    QStringList words;
    for (int i = 0; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    (void)args.parse(words);
    if (args.isSet("help") || args.isSet("help-all") || args.isSet("version")) {
        // The answer needs no display: Qt's core application object suffices, and process()
        // prints it and ends the program.
        QCoreApplication core(argc, argv);
        args.process(core);
        return 0;
    }
    if (!PlatformChosen(argc, argv) && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "quavix: cannot reach a display: neither DISPLAY nor WAYLAND_DISPLAY is set "
                     "(QT_QPA_PLATFORM=offscreen runs without one)\n");
        return 1;
    }
    return std::nullopt;
}

std::unique_ptr<GuardedApplication> CreateApplication(int& argc, char** argv) {
    qtHandler = qInstallMessageHandler(EndOnFatalMessage);
    auto app = std::make_unique<GuardedApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    return app;
}

}  // namespace quavix
