// Pictures read ahead on their own threads: the same picture as a plain read, never one of a former folder,
// and a missing file still found once it is added. The program's own pictures are its resources, and one
// that cannot be opened is told to the user.

#include "face/face_pictures.h"
#include "tests/support/recorder_host.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FacePicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dirA.isValid() && dirB.isValid());
        former = FacePictures::folder();
    }
    void TearDown() override { FacePictures::setFolder(former); }
    static void write(const QTemporaryDir& dir, const char* name, QColor colour) {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(name) + ".png")));
    }
    QTemporaryDir dirA, dirB;
    QString former;
};

TEST_F(FacePicturesTest, APreloadedPictureIsTheSameAsOneReadWhenAskedFor) {
    write(dirA, "KxNxN", Qt::red);
    write(dirA, "DspFrm", Qt::blue);
    FacePictures::setFolder(dirA.path());
    FacePictures::preload({"KxNxN", "nonsense"});
    const QImage* preloaded = FacePictures::get("KxNxN");
    const QImage* plain = FacePictures::get("DspFrm");
    ASSERT_NE(preloaded, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(preloaded->format(), plain->format());
    EXPECT_EQ(preloaded->size(), QSize(40, 20));
    EXPECT_EQ(preloaded->pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(FacePictures::get("nonsense"), nullptr);
}

TEST_F(FacePicturesTest, AReadStartedBeforeTheFolderChangesIsDropped) {
    write(dirA, "KxNxN", Qt::red);
    write(dirB, "KxNxN", Qt::green);
    FacePictures::setFolder(dirA.path());
    FacePictures::preload({"KxNxN"});
    FacePictures::setFolder(dirB.path());
    const QImage* image = FacePictures::get("KxNxN");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelColor(3, 3), QColor(Qt::green));
}

TEST_F(FacePicturesTest, APreloadOfAMissingFileStillFindsItOnceAdded) {
    FacePictures::setFolder(dirA.path());
    FacePictures::preload({"KxNxN"});
    EXPECT_EQ(FacePictures::get("KxNxN"), nullptr);
    write(dirA, "KxNxN", Qt::red);
    const QImage* image = FacePictures::get("KxNxN");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelColor(3, 3), QColor(Qt::red));
}

// A copy made at build time is read for its own size only, preloaded or not; other sizes, and a preload for
// another size, scale the full picture.
TEST_F(FacePicturesTest, ABuildTimeCopyIsUsedForItsOwnSizeOnly) {
    write(dirA, "KxNxN", Qt::red);
    QImage copy(20, 10, QImage::Format_ARGB32);
    copy.fill(Qt::green);
    ASSERT_TRUE(copy.save(dirA.filePath(FacePictures::prescaledFile("KxNxN", {20, 10}))));
    const struct {
        QSize preloadFor, asked;
        QColor seen;
    } rows[] = {{{}, {20, 10}, Qt::green},
                {{}, {10, 5}, Qt::red},
                {{20, 10}, {20, 10}, Qt::green},
                {{20, 10}, {10, 5}, Qt::red},
                {{10, 5}, {20, 10}, Qt::green}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.asked.width() << " preloaded for " << r.preloadFor.width());
        FacePictures::setFolder(dirA.path());
        if (r.preloadFor.isValid()) FacePictures::preloadScaled("KxNxN", r.preloadFor);
        const QImage* shown = FacePictures::scaled("KxNxN", r.asked);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->size(), r.asked);
        EXPECT_EQ(shown->pixelColor(2, 2), r.seen);
    }
}

// A build-time file read ahead is the file as borrowFile reads it itself, in the form it draws; never the
// file of a former folder, nor lost when the reads ahead are given up.
TEST_F(FacePicturesTest, AFileReadAheadIsTheOneBorrowedFromTheFolderInForce) {
    const QString keys = FacePictures::prescaledFile("KxNxN", {40, 20}, "keys");
    const QString bezel = FacePictures::prescaledFile("DspFrm", {40, 20}, "10");
    for (const char* name : {"KxNxN-keys-40x20", "DspFrm-10-40x20"})
        write(dirA, name, Qt::red);
    write(dirB, "KxNxN-keys-40x20", Qt::green);
    FacePictures::setFolder(dirA.path());
    EXPECT_TRUE(FacePictures::preloadFile(keys));
    EXPECT_FALSE(FacePictures::preloadFile("KxNxN-keys-1x1.png"));
    const QImage* ahead = FacePictures::borrowFile(keys);
    const QImage* plain = FacePictures::borrowFile(bezel);
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ahead->format(), plain->format());
    EXPECT_EQ(ahead->size(), QSize(40, 20));
    EXPECT_EQ(ahead->pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(FacePictures::borrowFile("KxNxN-keys-1x1.png"), nullptr);

    FacePictures::preloadFile(keys);
    FacePictures::setFolder(dirB.path());
    ahead = FacePictures::borrowFile(keys);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->pixelColor(3, 3), QColor(Qt::green));

    FacePictures::setFolder(dirA.path());
    FacePictures::preloadFile(keys);
    FacePictures::abandonPreload();
    ahead = FacePictures::borrowFile(keys);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->pixelColor(3, 3), QColor(Qt::red));
}

TEST_F(FacePicturesTest, EveryPictureIsBuiltIntoTheProgram) {
    FacePictures::setFolder(QStringLiteral(":/assets/"));
    struct Row {
        const char* name;
        QSize size;
    };
    const Row rows[] = {{"d00", {80, 120}},      {"cBlank", {80, 120}},  {"dcoma", {20, 36}},
                        {"DspFrm", {2400, 440}}, {"KxNxN", {2400, 960}}, {"KxUxG", {2400, 960}},
                        {"buGreen", {60, 60}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage* image = FacePictures::get(r.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), r.size);
    }
}

TEST_F(FacePicturesTest, AMissingPictureIsToldOnceAfterThePaintThatAskedForIt) {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    FacePictures::setFolder(dirA.path());
    EXPECT_EQ(FacePictures::get("KxNxN"), nullptr);
    EXPECT_EQ(FacePictures::get("DspFrm"), nullptr);
    EXPECT_EQ(FacePictures::get("KxNxN"), nullptr);
    EXPECT_TRUE(host.errorBoxes.empty()); // never from inside the paint
    QCoreApplication::processEvents();
    ASSERT_EQ(host.errorBoxes.size(), 1u); // the pictures missing together share one box
    EXPECT_EQ(host.errorBoxes[0].first, "Picture Error");
    EXPECT_EQ(
        host.errorBoxes[0].second,
        "Can't load the pictures 'KxNxN.png', 'DspFrm.png'. The calculator's face can't be drawn whole.");

    // Asked for again at every paint, told no more; one missing later has its own box.
    EXPECT_EQ(FacePictures::get("KxNxN"), nullptr);
    EXPECT_EQ(FacePictures::get("d00"), nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(host.errorBoxes.size(), 2u);
    EXPECT_EQ(host.errorBoxes[1].second,
              "Can't load the picture 'd00.png'. The calculator's face can't be drawn whole.");

    // A picture that is there is never told.
    write(dirA, "KxNxN", Qt::red);
    EXPECT_NE(FacePictures::get("KxNxN"), nullptr);
    EXPECT_EQ(FacePictures::get("nonsense"), nullptr); // not a picture of the face: nothing to tell
    QCoreApplication::processEvents();
    EXPECT_EQ(host.errorBoxes.size(), 2u);
    Ports::setHost(nullptr);
}

} // namespace
