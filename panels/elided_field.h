#pragma once
// A read-only one-line field that never shows a text cut at its start: a text wider than the field ends
// in "…", and the field's tooltip then gives it whole.

#include <QLineEdit>

namespace Panels {

class ElidedField : public QLineEdit {
    Q_OBJECT
  public:
    explicit ElidedField(QWidget* parent = nullptr);

    /// Shows text, elided at its end when the field is too narrow for it.
    void setWholeText(const QString& text);
    /// The text last set, whole.
    const QString& wholeText() const { return whole_; }
    /// The width the field's text area gives a text.
    int textWidth() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void showWholeOrElided();

    QString whole_;
};

} // namespace Panels
