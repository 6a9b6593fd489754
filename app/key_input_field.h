#pragma once
// The main window's hidden key field: it holds the keyboard focus and turns every computer key into a
// press and a release of a calculator key through the keyboard-equivalent table. The space bar speaks X.

#include <QHash>
#include <QWidget>

#include <functional>

class KeyInputField : public QWidget {
  public:
    /// Calls of the face's key press and release with a key index 0..38.
    using KeyCall = std::function<void(int index)>;
    /// The field under parent, pressing and releasing calculator keys through down and up.
    KeyInputField(QWidget* parent, KeyCall down, KeyCall up);

    /// Key down: the space bar speaks X; a key with an equivalent presses it; any other key plays the
    /// error sound. Modifier keys and chords with Ctrl, Alt or Meta are left to the menus.
    void efKeyInput_KeyDown(const QKeyEvent& e);
    /// Key up: the release click, then the release of the calculator key that this physical key's press
    /// resolved to (or the error sound, for a key without an equivalent).
    void efKeyInput_KeyUp(const QKeyEvent& e);

    /// The text spoken for X by the space bar.
    static std::string spokenX();

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    // What a press resolved to, kept per physical key until its release: a key index, the space bar or a
    // miss. The release then acts on the same outcome even when Shift or the layout changed in between.
    enum Kind { Pressed, Space, Miss };
    struct Outcome {
        Kind kind = Miss;
        int index = -1;
    };

    KeyCall down_;
    KeyCall up_;
    QHash<quint64, Outcome> held_;
    // The physical key and the moment of the last release, to know a repeat that the platform did not mark.
    struct {
        quint64 key = 0;
        quint64 time = 0;
    } lastRelease_;
};
