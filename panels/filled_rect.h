#pragma once
// A filled rectangle with a one-pixel black border: the background of a panel's area. It takes no input.

#include <QColor>
#include <QWidget>

namespace Panels {

class FilledRect : public QWidget {
    Q_OBJECT
  public:
    /// A rectangle filled with fill.
    FilledRect(QColor fill, QWidget* parent);
    /// The fill colour; the rectangle repaints.
    void setFill(QColor fill);
    /// The fill colour.
    QColor fill() const { return fill_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QColor fill_;
};

} // namespace Panels
