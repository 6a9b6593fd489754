// The face's own smooth scaling: the pixels Qt's smooth scaling gives, within a level or two, growing and
// shrinking; a picture laid over a colour; a few columns scaled again are the columns of the whole; and the
// display, after a new string scaled again only where its characters changed, shows what it shows drawn
// whole.

#include "face/face_pictures.h"
#include "face/gui_vars.h"
#include "face/smooth_scale.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "tests/face/face_fixture.h"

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
