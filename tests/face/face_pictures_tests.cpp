// Pictures read ahead on their own threads: the same picture as a plain read, never one of a former folder,
// and a missing file still found once it is added.

#include "face/face_pictures.h"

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

} // namespace
