// The face's own smooth scaling: the pixels Qt's smooth scaling gives, within a level or two, growing and
// shrinking; byte for byte the pixels of the same arithmetic done the plain way, laid over a colour or not;
// a few columns scaled again are the columns of the whole; and the display, after a new string
// scaled again only where its characters changed, shows what it shows drawn whole.

#include "face/face_pictures.h"
#include "face/gui_vars.h"
#include "face/smooth_scale.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "tests/face/face_fixture.h"
#include "tests/face/reference_scale.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

using FaceTestSupport::FaceTest;

// A picture with edges, gradients and transparency in every channel.
QImage testPicture(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(250, 20, 40, 255));
    g.setColorAt(1, QColor(10, 200, 240, 90));
    p.fillRect(QRect(w / 8, h / 8, w * 3 / 4, h * 3 / 4), g);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(0, h - 1, w - 1, 0);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    for (int x = 0; x < w; x += 7)
        p.drawLine(x, 0, x, h / 3);
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                most = std::max(most, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    return most;
}

TEST(SmoothScale, GivesQtsSmoothScalingsPixelsGrowingAndShrinking) {
    const QImage source = testPicture(240, 96);
    const QSize sizes[] = {{72, 29}, {60, 24}, {240, 96}, {480, 192}, {257, 101}, {100, 150}, {500, 40}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QImage mine = SmoothScale::scaled(source, size);
        ASSERT_EQ(mine.size(), size);
        const QImage qts = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_LE(largestDifference(mine, qts), 8);
    }
}

// Every way the inner loops divide: one, two, a few or many source pixels a destination pixel on either
// axis, growing one axis while shrinking the other, over transparent and opaque parts of the picture.
TEST(SmoothScale, GivesThePixelsOfThePlainArithmeticByteForByte) {
    const QImage source = testPicture(240, 96);
    const QSize sizes[] = {{257, 101}, {1260, 160}, {150, 60}, {72, 29}, {68, 27},  {46, 19}, {30, 12},
                           {240, 48},  {500, 40},   {60, 200}, {3, 2},   {239, 95}, {241, 97}};
    for (const QSize size : sizes)
        for (const QRgb background : {QRgb(0), QRgb(0xff697359), QRgb(0xffffffff)}) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << " over " << std::hex << background);
            const QImage want = FaceTestSupport::referenceScaled(source, size, background);
            if (!background) {
                EXPECT_EQ(SmoothScale::scaled(source, size), want);
            }
            const SmoothScale::AxisMap xs(source.width(), size.width()), ys(source.height(), size.height());
            QImage whole(size, want.format()), part(size, want.format());
            SmoothScale::scaleColumns(source, xs, ys, whole, 0, size.width(), background);
            EXPECT_EQ(whole, want);
            // A range of columns alone: those columns, and nothing outside them written.
            part.fill(Qt::red);
            const int from = size.width() / 3, to = std::max(from + 1, size.width() * 2 / 3);
            SmoothScale::scaleColumns(source, xs, ys, part, from, to, background);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(part.pixel(x, y),
                              x >= from && x < to ? want.pixel(x, y) : QColor(Qt::red).rgb())
                        << x << "," << y;
            // The same columns from a band of the picture that holds only the columns they read.
            const int left = xs.first(from), right = xs.end(to - 1);
            QImage fromBand(size, want.format());
            fromBand.fill(Qt::red);
            SmoothScale::scaleColumns(source.copy(left, 0, right - left, source.height()), xs, ys, fromBand,
                                      from, to, background, left);
            EXPECT_EQ(fromBand, part);
        }
}

// Laying a picture over a colour: every alpha over colours with dark, light and middle channels.
TEST(SmoothScale, OverLaysEveryPixelAsThePlainArithmeticDoes) {
    QImage image(256, 4, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a) {
        image.setPixel(a, 0, qRgba(0, 0, 0, a));
        image.setPixel(a, 1, qRgba(a, a, a, a));
        image.setPixel(a, 2, qRgba(a / 2, a, a / 3, a));
        image.setPixel(a, 3, qRgba(a, 0, a * 3 / 4, a));
    }
    for (const QRgb background : {QRgb(0xff000000), QRgb(0xffffffff), QRgb(0xff697359), QRgb(0xff01fe80)}) {
        const QImage laid = SmoothScale::over(image, background);
        ASSERT_EQ(laid.format(), QImage::Format_RGB32);
        // A scale to the same size is the picture itself; its pixel laid over the colour the plain way.
        const SmoothScale::AxisMap xs(256, 256), ys(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(laid.pixel(x, y), FaceTestSupport::referencePixel(image, xs, ys, x, y, background))
                    << std::hex << background << std::dec << " at " << x << "," << y;
    }
}

// A picture laid over a colour: an opaque pixel stays, a clear one takes the colour, and a partly clear one
// (or one whose channels exceed its alpha) is blended.
TEST(SmoothScale, APictureLaidOverAColourBlendsOnlyWhatIsNeitherOpaqueNorClear) {
    const QRgb background = qRgb(105, 115, 90);
    const struct {
        QRgb pixel, seen;
    } rows[] = {{0xff123456, 0xff123456},
                {0x00000000, qRgb(105, 115, 90)},
                {0x80402010, qRgb(116, 89, 61)},
                {0x00ff0000, qRgb(255, 115, 90)}};
    QImage picture(static_cast<int>(std::size(rows)), 1, QImage::Format_ARGB32_Premultiplied);
    for (size_t i = 0; i < std::size(rows); ++i)
        reinterpret_cast<QRgb*>(picture.scanLine(0))[i] = rows[i].pixel;
    const QImage laid = SmoothScale::over(picture, background);
    ASSERT_EQ(laid.format(), QImage::Format_RGB32);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(laid.pixel(static_cast<int>(i), 0), rows[i].seen) << std::hex << rows[i].pixel;
}

TEST(SmoothScale, ColumnsScaledAgainAreTheColumnsOfTheWhole) {
    const QImage source = testPicture(240, 96);
    for (const QSize size : {QSize(72, 29), QSize(500, 200)}) {
        const SmoothScale::AxisMap xs(source.width(), size.width()), ys(source.height(), size.height());
        QImage whole(size, QImage::Format_RGB32), parts(size, QImage::Format_RGB32);
        SmoothScale::scaleColumns(source, xs, ys, whole, 0, size.width(), 0xff406080);
        parts.fill(Qt::red);
        const int cut = size.width() / 3;
        SmoothScale::scaleColumns(source, xs, ys, parts, cut, size.width(), 0xff406080);
        SmoothScale::scaleColumns(source, xs, ys, parts, 0, cut, 0xff406080);
        EXPECT_EQ(parts, whole);
        // The columns that read a range of the source are all those that change with it.
        const auto [from, to] = xs.reading(100, 120);
        for (int x = 0; x < size.width(); ++x)
            EXPECT_EQ(x >= from && x < to, xs.first(x) < 120 && xs.end(x) > 100) << x;
    }
}

class DisplayRepaint : public FaceTest {
  protected:
    QImage shownDisplay() { return face->Display()->grab().toImage(); }
};

TEST_F(DisplayRepaint, ANewStringScaledOnlyWhereItChangedShowsWhatItShowsDrawnWhole) {
    FacePictures::setFolder(QStringLiteral(":/assets/"));
    for (const double scale : {0.3, 1.0}) {
        SCOPED_TRACE(scale);
        paintFace(scale);
        face->UpdateDisplay();
        face->DspNumber("-1.234567 -89");
        (void)shownDisplay();
        const char* strings[] = {"-1.234568 -89", "-1.2345",  " 0.0000",
                                 "-1,234,567.",   " Error 4", "-8.888888 88"};
        for (const char* text : strings) {
            face->DspNumber(text);
            const QImage partly = shownDisplay();
            // Drawn whole: a new colour scales the whole display again, the colour back once more.
            const Gui_Vars::Rgb colour = Gui_Vars::colorDsp;
            Gui_Vars::colorDsp = {colour.r, colour.g, static_cast<uint8_t>(colour.b ^ 1)};
            (void)shownDisplay();
            Gui_Vars::colorDsp = colour;
            EXPECT_EQ(shownDisplay(), partly) << text;
        }
    }
}

TEST_F(DisplayRepaint, ACharacterTypedRepaintsLessThanTheWholeDisplay) {
    FacePictures::setFolder(QStringLiteral(":/assets/"));
    paintFace(1.0);
    face->DspNumber(" 12345");
    face->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(face));
    QCoreApplication::processEvents();
    struct Region : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } region;
    face->Display()->installEventFilter(&region);
    face->DspNumber(" 123456");
    QCoreApplication::processEvents();
    EXPECT_FALSE(region.painted.isEmpty());
    EXPECT_LT(region.painted.boundingRect().width(), face->Display()->width() / 2);
    face->hide();
}

} // namespace
