/// @brief What the program settles before it has a window: --help, --version and the display.
#pragma once

#include "shell/guarded_application.h"

#include <QCommandLineParser>

#include <memory>
#include <optional>

namespace quavix {

/// Answers --help, --help-all and --version (printing the answer and ending the program: they
/// need no display), then checks that a display can be reached at all: with neither DISPLAY nor
/// WAYLAND_DISPLAY set and no Qt platform chosen (QT_QPA_PLATFORM or -platform) it prints why
/// and gives exit status 1. `args` holds the program's options; returns the exit status when the
/// program ends here, none when it goes on.
std::optional<int> EndBeforeWindow(QCommandLineParser& args, int argc, char** argv);

/// The application object. When Qt still cannot open the display (a DISPLAY whose server does
/// not answer, a missing platform plugin), the process ends with a message and exit status 1
/// instead of Qt's abort.
std::unique_ptr<GuardedApplication> CreateApplication(int& argc, char** argv);

}  // namespace quavix
