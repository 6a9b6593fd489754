#pragma once
// Saving at quit on every way the application ends: the shell's own quit path, the event loop's end, the
// desktop session's end, and SIGTERM or SIGHUP from outside.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace File_Actions {

class QuitSaver : public QObject {
    Q_OBJECT
  public:
    /// Hooks the application's end and installs the SIGTERM and SIGHUP handlers. requestQuit is how a
    /// signal asks the application to quit (the shell's quit path); without one a signal saves and quits the
    /// event loop. One instance per run, created once the application object exists.
    explicit QuitSaver(std::function<void()> requestQuit = {}, QObject* parent = nullptr);
    ~QuitSaver() override;

    /// Writes both files (SaveAtQuit) unless this quit already wrote them. The shell's quit path calls it.
    void saveOnce();

  private:
    void onSignal();

    std::function<void()> requestQuit_;
    QSocketNotifier* notifier_ = nullptr;
    bool saved_ = false;
};

} // namespace File_Actions
