#pragma once
// The common fixture of the face's widget tests: the one face, a host that forwards the engine's face calls
// to it (as the application's host does) and records the rest, and a folder of pictures the test paints.

#include "face/calc_container.h"
#include "tests/support/recorder_host.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace FaceTestSupport {

/// Records every call like the recorder, forwards the face's calls to the face, and reads the real clock
/// (a fast run's time budget is measured on it).
class FaceHost : public TestSupport::RecorderHost {
  public:
    explicit FaceHost(CalcContainer* face) : face_(face) {}
    int64_t nowMs() override { return Ports::Host::nowMs(); }
    void runTimer(bool on) override {
        RecorderHost::runTimer(on);
        face_->runTimer(on);
    }
    void pauseTimer() override {
        RecorderHost::pauseTimer();
        face_->pauseTimer();
    }
    void dspNumber(std::string_view text) override {
        RecorderHost::dspNumber(text);
        face_->DspNumber(text);
    }
    bool displayVisible() override { return face_->displayVisible(); }
    void setDisplayVisible(bool v) override { face_->setDisplayVisible(v); }
    void refreshFace() override {
        RecorderHost::refreshFace();
        face_->UpdateDisplay();
    }
    void drawKey(int index, bool down) override { face_->drawKey(index, down); }
    void repaintKeyboard() override { face_->repaintKeyboard(); }
    void refreshViewer() override { ++viewerRefreshes; }
    int viewerRefreshes = 0;

  private:
    CalcContainer* face_;
};

/// A folder of pictures painted by the test; the face reads its pictures from it while the fixture lives.
class PictureFolder {
  public:
    PictureFolder();
    ~PictureFolder();
    /// Writes name.png.
    void write(std::string_view name, const QImage& image) const;
    /// Writes name.png in one colour.
    void solid(std::string_view name, int w, int h, QColor color) const;
    /// Every glyph of the display in a colour of its own (glyphColor), and the two marks.
    void glyphs() const;
    /// The colour glyphs() paints the glyph picture `name` with.
    static QColor glyphColor(std::string_view name);

  private:
    QTemporaryDir dir_;
};

/// A fresh engine, the face laid out at the factory scale and refreshed, pictures from an empty folder.
class FaceTest : public ::testing::Test {
  protected:
    CalcContainer* face = CalcContainer::getInstance();
    FaceHost host{face};
    PictureFolder pictures;
    void SetUp() override;
    void TearDown() override;
    /// Lays the face out at `scale` and paints it whole into an image of its size.
    QImage paintFace(double scale);
    /// Every timer of the face that is running.
    int activeTimers() const;
};

} // namespace FaceTestSupport
