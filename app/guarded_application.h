#pragma once
// The Qt application with the unhandled-error guard: an exception that escapes an event handler, a menu
// command or a timer is shown in the unhandled-error box and the event loop goes on.

#include <QApplication>

class GuardedApplication : public QApplication {
  public:
    /// The Qt application of the process (the command line goes to Qt alone).
    GuardedApplication(int& argc, char** argv);
    /// Delivers the event; whatever it throws is reported and counts as handled.
    bool notify(QObject* receiver, QEvent* event) override;
};
