#pragma once
// The editor's key field: one per calculator key, over that key's picture. A click selects its calculator
// key; a key typed into it becomes that calculator key's computer key. Its text is written by the editor
// alone: typing, pasting, dropping and input methods never change it.

#include <QLineEdit>

class KeyEquivContainer;

class KeyField : public QLineEdit {
    Q_OBJECT
  public:
    /// A field for the calculator key with key index `index`, reporting to `editor`.
    KeyField(int index, KeyEquivContainer* editor, QWidget* parent);

    /// The key index of the field's calculator key.
    int index() const { return index_; }

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    int index_;
    KeyEquivContainer* editor_;
};
