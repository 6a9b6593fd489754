#pragma once
// The first painted frame of a window, for the start-up benchmarks: the paint events that reach the window
// or any widget inside it are counted until one has come.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace BenchSupport {

// Counts the paint events that reach a window or any widget inside it.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            (o == window_ || window_->isAncestorOf(static_cast<QWidget*>(o))))
            ++paints;
        return false;
    }

  private:
    QWidget* window_;
};

/// Processes events until the window has painted its first frame.
inline void waitForFirstFrame(QWidget* window) {
    PaintWatch watch(window);
    while (watch.paints == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace BenchSupport
