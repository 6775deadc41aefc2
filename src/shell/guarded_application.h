/// @brief The application object, with a catch-all for exceptions that escape an event handler.
#pragma once

#include <QApplication>

#include <functional>

namespace quavix {

/// An exception thrown while an event is handled (a slot, a timer, a paint) would unwind through
/// the event loop and end the program, with the measurement on show. It is caught here instead:
/// the event counts as not handled, the loop goes on, and `onEscapedException` is told what it
/// was. Exceptions that escape while that handler runs are only printed, so that a failing box
/// cannot call itself without end.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// Runs on the user-interface thread with the exception's text.
    std::function<void(const QString& what)> onEscapedException;

private:
    void Report(const QString& what);

    bool reporting_ = false;
};

}  // namespace quavix
