#pragma once
// The face's custom controls: a drawing canvas whose paint and mouse events go to its owner, the canvas and
// label that carry a design rectangle, and the key control that draws its own part of a keyboard picture.

#include "face/face_geometry.h"
#include "face/keyboard_pictures.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

/// A transparent drawing canvas; its owner paints it and hears its mouse presses.
class FaceCanvas : public QWidget {
  public:
    /// Creates the canvas under parent: transparent, never taking the focus.
    explicit FaceCanvas(QWidget* parent);
    /// Called from every paint with a painter over the whole canvas.
    std::function<void(QPainter&)> onPaint;
    /// Called at every mouse press on the canvas.
    std::function<void(QMouseEvent&)> onMouseDown;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

/// A canvas with its design rectangle (left, top, height, width in design units).
class imgCanvas : public FaceCanvas {
  public:
    using FaceCanvas::FaceCanvas;
    int64_t oX = 0, oY = 0, oH = 0, oW = 0;
};

/// An annunciator label with its design rectangle and design font size.
class custLBL : public QLabel {
  public:
    /// Creates the label under parent in the annunciators' style (bold, centred, near-black, one line).
    explicit custLBL(QWidget* parent);
    int64_t oX = 0, oY = 0, oH = 0, oW = 0;
    float FontSize = 0.0f;
    /// The font size the label is shown at, in pixels (the layout sets it from FontSize and the scale).
    float shownFontSize() const { return shownFontSize_; }
    /// Shows the text at a font size of px pixels (fractions kept).
    void setShownFontSize(float px);

  protected:
    /// The label's font at a size of px pixels (fractions kept).
    QFont fontAt(float px) const;

  private:
    float shownFontSize_ = 0.0f;
};

/// The sequence annunciator. A prompt is drawn whole, on the other annunciators' baseline: the label
/// grows to its right and downwards, within the room it is given, when the prompt is wider than its design
/// place or its underscores hang below it, and the font shrinks only for a prompt the room would still cut.
class SequenceLBL : public custLBL {
  public:
    using custLBL::custLBL;
    /// Places the label at its design place for `scale`, grown within `room` (design units) as far as its
    /// prompt needs, and chooses the font and the pen position the prompt is drawn with.
    void fitText(double scale, const FaceGeometry::DesignRect& room);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPoint pen_;
};

/// One calculator key: its rectangle of the chosen keyboard picture, darkened while it is pressed.
class KbdKeyMaster : public QWidget {
  public:
    /// Creates key control `index` (0..38) under parent; the pointing hand shows over it.
    KbdKeyMaster(int index, QWidget* parent);
    int index() const { return index_; }
    int64_t oX = 0, oY = 0, oW = 0, oH = 0;
    int64_t Code = 0;
    bool down = false;
    /// The keyboard canvas the key lies over: where the key's part of the canvas's scaled picture is the
    /// key's own cut pixel for pixel, the key copies it from there instead of scaling it again.
    const QWidget* canvas = nullptr;
    /// Called with the key index at a press and at the matching release of the mouse.
    std::function<void(int)> onPress, onRelease;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage cutFromCanvas(std::string_view picture, qreal ratio) const;
    QImage cutFromPrescaled(std::string_view picture, qreal ratio) const;
    int index_;
    // The key's cut of each keyboard picture at the key's current size and the screen's pixel ratio: made
    // when first drawn, dropped when either or the pictures change, so a repaint after a key is a plain copy.
    std::array<QImage, 6> cuts_;
    QSize cutSize_;
    qreal cutRatio_ = 0;
    int cutGeneration_ = -1;
};
