/*
 * Holds back input while an evaluation lets the event loop run. A Scope made while the engine is
 * busy installs an event filter on the application, and the filter asks admits() about each event
 * it sees. admits() sorts by event type first and looks at the receiver only for input.
 */
#include "app/busy_input_guard.h"

#include "app/key_input_field.h"
#include "face/face_controls.h"
#include "ground/state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace BusyInputGuard {

namespace {

// A type not listed here passes to every receiver, so a further kind of input must be added to be
// held back.
bool isInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
    case QEvent::Gesture: return true;
    default: return false;
    }
}

class Filter : public QObject {
  public:
    // Returning true from an event filter stops the event, hence the negation.
    bool eventFilter(QObject* receiver, QEvent* event) override { return !admits(receiver, event); }
};

} // namespace

bool admits(const QObject* receiver, const QEvent* event) {
    if (!isInput(event->type())) return true;
    const auto* w = qobject_cast<const QWidget*>(receiver);
    // A window receives input only to hand it on to one of its widgets, where it is looked at.
    if (!w) return true;
    return dynamic_cast<const KbdKeyMaster*>(w) || dynamic_cast<const KeyInputField*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w);
}

Scope::Scope() {
    QCoreApplication* app = QCoreApplication::instance();
    // The flag is read only here: a Scope made while idle stays without a filter even if an
    // evaluation starts later.
    if (!Calculator::bBusy || !app) return;
    filter_ = std::make_unique<Filter>();
    app->installEventFilter(filter_.get());
}

// Destroying the filter removes it from the application.
Scope::~Scope() = default;

} // namespace BusyInputGuard
