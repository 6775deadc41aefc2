/// @brief The application object, with a catch-all for exceptions that escape an event handler.
#include "shell/guarded_application.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace quavix {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Report("an exception of unknown type");
    }
    return false;
}

void GuardedApplication::Report(const QString& what) {
    std::fprintf(stderr, "quavix: an event handler failed: %s\n", what.toLocal8Bit().constData());
    if (reporting_ || !onEscapedException) return;
    reporting_ = true;
    // The handler shows a box, whose own events come through here again.
    try {
        onEscapedException(what);
    } catch (...) {
        std::fprintf(stderr, "quavix: reporting the failure failed as well\n");
    }
    reporting_ = false;
}

}  // namespace quavix
