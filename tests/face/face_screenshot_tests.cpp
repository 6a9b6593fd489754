// Pictures of the whole face with the application's own artwork, written into the build folder to be
// looked at: the keyboard, the bezel and the first display.

#include "engine/display.h"
#include "engine/globals.h"
#include "engine/state.h"
#include "face/calc_container.h"
#include "face/face_pictures.h"
#include "tests/support/recorder_host.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(FaceScreenshot, FaceAtTheFactoryScaleAndAtHalfSize) {
    const QString assets = QCoreApplication::applicationDirPath() + "/assets/";
    if (!QFileInfo::exists(assets + "KxNxN.png")) GTEST_SKIP() << "no artwork in " << assets.toStdString();
    FacePictures::setFolder(assets);
    TestSupport::ResetEngine();
    Calculator::DisplayX();
    CalcContainer* face = CalcContainer::getInstance();
    face->UpdateDisplay();
    for (double scale : {0.3, 0.5}) {
        SCOPED_TRACE(scale);
        Global_Variables::scrScale = scale;
        face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
        face->UpdateLayout();
        const QImage image = face->grab().toImage();
        EXPECT_EQ(image.size(), face->size());
        const QString file =
            QCoreApplication::applicationDirPath() + QStringLiteral("/face_%1.png").arg(scale);
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }
    EXPECT_NE(FacePictures::get("d00"), nullptr);
}

TEST(FaceScreenshot, EveryAnnunciatorAPendingFAndAPressedKey) {
    const QString assets = QCoreApplication::applicationDirPath() + "/assets/";
    if (!QFileInfo::exists(assets + "KxNxN.png")) GTEST_SKIP() << "no artwork in " << assets.toStdString();
    FacePictures::setFolder(assets);
    TestSupport::ResetEngine();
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
    face->drawKey(35, true);
    Global_Variables::scrScale = 0.5;
    face->resize(1200, 700);
    face->UpdateLayout();
    EXPECT_TRUE(face->grab().save(QCoreApplication::applicationDirPath() + "/face_0.5_states.png"));
    face->drawKey(35, false);
    TestSupport::ResetEngine();
    face->UpdateDisplay();
}

} // namespace
