/*
 * Prepares the face's widget tests: writes pictures into a temporary folder, brings engine and
 * face to a known state, and renders the face into an image. The face is one instance shared by
 * the tests, so SetUp resets what an earlier test may have left, and its timers are stopped at
 * both ends.
 */
#include "tests/face/face_fixture.h"

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"
#include "face/face_pictures.h"
#include "ground/globals.h"

#include <QPainter>
#include <QTimer>

namespace FaceTestSupport {

PictureFolder::PictureFolder() {
    FacePictures::setFolder(dir_.path());
}

PictureFolder::~PictureFolder() {
    // The temporary folder is deleted right after this body, when dir_ is destroyed, so the face
    // is pointed at a path beside it.
    FacePictures::setFolder(dir_.path() + "-gone");
}

void PictureFolder::write(std::string_view name, const QImage& image) const {
    image.save(dir_.filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png"));
}

void PictureFolder::solid(std::string_view name, int w, int h, QColor color) const {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    write(name, image);
}

// Takes the low 24 bits of the name's hash: a hash ending in 0x123456 gives red 0x56, green 0x34,
// blue 0x12. The colours hold within one run but may differ between standard libraries, so tests
// should ask here and not write them down.
QColor PictureFolder::glyphColor(std::string_view name) {
    const size_t h = std::hash<std::string_view>{}(name);
    return QColor(static_cast<int>(h & 0xFF), static_cast<int>((h >> 8) & 0xFF),
                  static_cast<int>((h >> 16) & 0xFF));
}

void PictureFolder::glyphs() const {
    for (std::string_view n :
         {"d00", "d01", "d02", "d03", "d04", "d05", "d06", "d07", "d08", "d09", "dminus", "cA",    "cB",
          "cC",  "cD",  "cE",  "cP",  "ciu", "cnu", "cru", "cuu", "ccd", "cod", "crd",    "cBlank"})
        solid(n, 80, 120, glyphColor(n));
    solid("dpoint", 20, 36, glyphColor("dpoint"));
    solid("dcoma", 20, 36, glyphColor("dcoma"));
}

void FaceTest::SetUp() {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    KeyDispatcher::resetKeys();
    Ports::setHost(&host);
    // A timer still running from an earlier test could change the face during this one.
    for (QTimer* t : face->findChildren<QTimer*>())
        t->stop();
    Global_Variables::scrScale = 0.3;
    // The design size of 2400 by 1400 at scale 0.3.
    face->resize(720, 420);
    face->UpdateLayout();
    face->UpdateDisplay();
}

void FaceTest::TearDown() {
    for (QTimer* t : face->findChildren<QTimer*>())
        t->stop();
    Ports::setHost(nullptr);
}

QImage FaceTest::paintFace(double scale) {
    Global_Variables::scrScale = scale;
    face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
    face->UpdateLayout();
    QImage image(face->size(), QImage::Format_ARGB32);
    // Pixels the face leaves unpainted stay transparent and can be told from painted ones.
    image.fill(Qt::transparent);
    face->render(&image);
    return image;
}

int FaceTest::activeTimers() const {
    int n = 0;
    for (const QTimer* t : face->findChildren<QTimer*>())
        n += t->isActive();
    return n;
}

} // namespace FaceTestSupport
