/*
 * Wraps Qt's event delivery in App::guarded.
 */
#include "app/guarded_application.h"

#include "app/app.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // Stays true when the delivery throws, as the assignment is then skipped.
    bool handled = true;
    App::guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
