#pragma once
// The small picture button of the paper tape: a face picture drawn in three slices (left cap, stretched
// middle, right cap), a centred title and, while held, a dark rounded overlay. The button draws itself and
// handles the pointer leaving it and the release; what a press does belongs to its owner, who connects to
// pressed(), sets `down` and redraws buCanvas().

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

class QPainter;

namespace ToolFace {

/// One slice of the face picture: where it is read from in the picture and where it lands on the button.
struct Slice {
    QRect source;
    QRect target;
};

/// The slices of a face picture on a button `width` pixels wide, in drawing order: left cap, right cap,
/// middle. Each is read from a 20 x 60 strip at the top of the picture and drawn 30 high at the top. The
/// middle is left out (an empty target) when the button is too narrow to hold one.
std::array<Slice, 3> slices(int width);

/// Left edge of a title `textWidth` pixels wide centred on a button `width` wide (may be negative when the
/// title is wider than the button).
int titleLeft(int width, int textWidth);

/// Baseline of the title on a button `height` pixels high.
int titleBaseline(int height);

} // namespace ToolFace

class buToolMaster : public QWidget {
    Q_OBJECT

  public:
    /// A 100 x 30 button with no faces and empty titles; the owner places it and sets its fields.
    explicit buToolMaster(QWidget* parent = nullptr);

    // What the owner sets and the paint reads.
    bool bSelect = false;
    qint64 oFontSize = 0;
    QString TitleNormal;
    QImage pNormal;
    QImage pSelected;
    QString Speak;
    QColor TitleColorNormal = Qt::black;
    QColor TitleColorSelected = Qt::black;
    bool down = false;
    QString TitleSelected;
    QColor frameColor = Qt::black;

    /// The drawing canvas that covers the whole button; the owner asks it to redraw after changing `down`
    /// or `bSelect`.
    QWidget* buCanvas() const { return canvas_; }

    /// Paints the button's face, title and pressed overlay on a canvas of width x height pixels.
    void buCanvas_Paint(QPainter& g, int width, int height) const;

  signals:
    /// A mouse press anywhere on the button, the canvas included; the release comes back to the button.
    void pressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void pointerLeft();

    QWidget* canvas_;
};
