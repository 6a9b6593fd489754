// Pictures of the whole face with the application's own artwork, written into the build folder to be
// looked at: the keyboard, the bezel and the first display.

#include "dispatch/calculator_reset.h"
#include "engine/display.h"
#include "face/calc_container.h"
#include "face/face_pictures.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/recorder_host.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Ends in a slash because file names are appended to it directly.
QString artworkFolder() {
    return QCoreApplication::applicationDirPath() + "/assets/";
}

// The face reads the generated artwork from now on; false when it has not been built.
bool useArtwork() {
    // The one file KxNxN.png stands for the whole set. It is looked for before setFolder, so the
    // picture folder stays as it was when the test is skipped.
    if (!QFileInfo::exists(artworkFolder() + "KxNxN.png")) return false;
    FacePictures::setFolder(artworkFolder());
    return true;
}

// Saves face_0.3.png and face_0.5.png beside the program. Only the size and the saving are
// checked; how the face looks is left to the eye.
TEST(FaceScreenshot, FaceAtTheFactoryScaleAndAtHalfSize) {
    if (!useArtwork()) GTEST_SKIP() << "no artwork in " << artworkFolder().toStdString();
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Calculator::DisplayX();
    CalcContainer* face = CalcContainer::getInstance();
    face->UpdateDisplay();
    for (double scale : {0.3, 0.5}) {
        SCOPED_TRACE(scale);
        // Scale and widget size change together, and the layout is redone after both: 0.3 gives
        // 720 by 420, 0.5 gives 1200 by 700.
        Global_Variables::scrScale = scale;
        face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
        face->UpdateLayout();
        const QImage image = face->grab().toImage();
        EXPECT_EQ(image.size(), face->size());
        const QString file =
            QCoreApplication::applicationDirPath() + QStringLiteral("/face_%1.png").arg(scale);
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }
    // A grab succeeds even when pictures are missing, so this asks for a digit picture on its own.
    EXPECT_NE(FacePictures::get("d00"), nullptr);
}

// Writes the states straight into the engine's variables without running any key, then refreshes
// the face once so that they all appear in one picture.
TEST(FaceScreenshot, EveryAnnunciatorAPendingFAndAPressedKey) {
    if (!useArtwork()) GTEST_SKIP() << "no artwork in " << artworkFolder().toStdString();
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    namespace C = Calculator;
    C::bUser = true;
    C::LastFn = "42";
    C::lblSeq = "STO _";
    C::bFlag[8] = true;
    C::bPrgMode = true;
    Global_Variables::angMode = "GRAD";
    C::dspLine = "-1.234567890-12";
    CalcContainer* face = CalcContainer::getInstance();
    face->UpdateDisplay();
    // Takes the key's index, not its code: index 35 is the key with code 44.
    face->drawKey(35, true);
    Global_Variables::scrScale = 0.5;
    face->resize(1200, 700);
    face->UpdateLayout();
    EXPECT_TRUE(face->grab().save(QCoreApplication::applicationDirPath() + "/face_0.5_states.png"));
    // The face and the engine's variables outlive this test, so the key is released, the engine
    // reset and the display refreshed for whatever runs next.
    face->drawKey(35, false);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    face->UpdateDisplay();
}

// Makes two pictures per scale: a sheet with the display frame once for each prompt, one strip
// below the other, and the whole face with the last prompt still set.
TEST(FaceScreenshot, PromptsAndTheRunningDisplayAtEveryScale) {
    if (!useArtwork()) GTEST_SKIP() << "no artwork in " << artworkFolder().toStdString();
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    namespace C = Calculator;
    CalcContainer* face = CalcContainer::getInstance();
    // Set once, as the loops below change only the prompt and flag 8.
    C::dspLine = "  RUNNIN9  ";
    const struct {
        const char* prompt;
        bool complex;
    } shown[] = {{"STO _", false},        {"GTO ___", false},     {"FIX_", false},
                 {"STO MATRIX _", false}, {"RCL MATRIX _", true}, {"∫y,x 1_", false}};
    for (double scale : {0.25, 0.3, 0.5, 1.0}) {
        Global_Variables::scrScale = scale;
        face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
        face->UpdateLayout();
        // The 6 is the number of rows in shown and must grow with it, or further strips fall below
        // the sheet. The frame's height is read after the layout, since it changes with the scale.
        QImage sheet(face->width(), face->backFrame()->height() * 6, QImage::Format_ARGB32);
        QPainter p(&sheet);
        for (size_t i = 0; i < std::size(shown); ++i) {
            C::lblSeq = shown[i].prompt;
            C::bFlag[8] = shown[i].complex;
            // Each prompt must reach the face before its strip is grabbed; strip i starts at i
            // times the frame's height.
            face->UpdateDisplay();
            p.drawPixmap(0, face->backFrame()->height() * static_cast<int>(i),
                         face->grab(face->backFrame()->geometry()));
        }
        // Painting on the sheet is ended before it is saved.
        p.end();
        // The scale is written in its shortest form, so 0.25 gives prompts_0.25.png and 1.0 gives
        // prompts_1.png.
        EXPECT_TRUE(sheet.save(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/prompts_%1.png").arg(scale)));
        // The whole face: the running display, and the x̄ legend on the bottom row.
        EXPECT_TRUE(face->grab().save(QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/face_%1_running.png").arg(scale)));
    }
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    face->UpdateDisplay();
}

} // namespace
