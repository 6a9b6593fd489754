/*
 * Checks how a button cuts its face into slices, places its title, shows its selected and pressed
 * states, and turns mouse events into a signal and a click sound. The geometry is tested by plain
 * calls to ToolFace; the drawing is tested by setting the button's public fields, grabbing its
 * canvas and reading pixels. In the mouse tests the owner's side sets down, by hand or in answer
 * to pressed, and the button clears it on release or as soon as the pointer leaves. The sounds it
 * plays are read back from the fixture's host.
 */
#include "face/tool_button.h"

#include "ground/settings.h"
#include "tests/face/screenshots.h"
#include "tests/support/engine_test.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 60 x 60 face whose three strips have their own colours, so a pixel tells which strip was drawn where.
QImage stripedFace(QColor left, QColor middle, QColor right) {
    // The pixels start out uninitialised; the three 20 wide fills below cover all 60 columns.
    QImage img(60, 60, QImage::Format_ARGB32);
    QPainter g(&img);
    g.fillRect(0, 0, 20, 60, left);
    g.fillRect(20, 0, 20, 60, middle);
    g.fillRect(40, 0, 20, 60, right);
    return img;
}

QImage render(buToolMaster& b) {
    // Grabbing paints at once, even for a widget that is not shown, so fields changed just before
    // take effect without an update() or a running event loop.
    return b.buCanvas()->grab().toImage();
}

struct ToolButtonTest : TestSupport::EngineTest {
    buToolMaster button;
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        button.resize(50, 30);
        button.frameColor = QColor(150, 150, 150);
        button.pNormal = stripedFace(Qt::red, Qt::green, Qt::blue);
        button.pSelected = stripedFace(Qt::yellow, Qt::cyan, Qt::magenta);
    }
};

TEST(ToolFace, SlicesOfTheTapeButtonAndADefaultOne) {
    const struct {
        int width;
        QRect left, right, middle;
    } rows[] = {
        {50, QRect(0, 0, 10, 30), QRect(40, 0, 10, 30), QRect(10, 0, 30, 30)},
        {100, QRect(0, 0, 10, 30), QRect(90, 0, 10, 30), QRect(10, 0, 80, 30)},
        {20, QRect(0, 0, 10, 30), QRect(10, 0, 10, 30), QRect()},
        {12, QRect(0, 0, 10, 30), QRect(2, 0, 10, 30), QRect()},
    };
    // The ends keep a width of 10 and the middle gets the rest, 100 - 20 = 80. At 20 nothing is
    // left and the middle's target is an empty rectangle; at 12 the right end starts at 12 - 10 =
    // 2 and overlaps the left one.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.width);
        // The order is left, right, middle, not the order of the strips across the face.
        const auto s = ToolFace::slices(r.width);
        EXPECT_EQ(s[0].source, QRect(0, 0, 20, 60));
        EXPECT_EQ(s[1].source, QRect(40, 0, 20, 60));
        EXPECT_EQ(s[2].source, QRect(20, 0, 20, 60));
        EXPECT_EQ(s[0].target, r.left);
        EXPECT_EQ(s[1].target, r.right);
        EXPECT_EQ(s[2].target, r.middle);
    }
}

TEST(ToolFace, TitleIsCentredByTruncationAndSitsAtSixTenths) {
    // Six tenths of 31 is 18.6, cut to 18. A title 21 wide in a button of 50 starts at (50 - 21) /
    // 2 = 14.5, cut to 14.
    EXPECT_EQ(ToolFace::titleBaseline(30), 18);
    EXPECT_EQ(ToolFace::titleBaseline(31), 18);
    EXPECT_EQ(ToolFace::titleBaseline(45), 27);
    EXPECT_EQ(ToolFace::titleLeft(50, 21), 14);
    // Wider than the button: the title overhangs both edges; the half pixel is cut toward zero.
    EXPECT_EQ(ToolFace::titleLeft(50, 75), -12);
}

TEST_F(ToolButtonTest, DrawsTheNormalOrSelectedFaceInThreeSlicesAtTheTop) {
    button.resize(50, 40);
    const struct {
        bool selected;
        QColor left, middle, right;
    } rows[] = {{false, Qt::red, Qt::green, Qt::blue}, {true, Qt::yellow, Qt::cyan, Qt::magenta}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.selected);
        button.bSelect = r.selected;
        const QImage img = render(button);
        // Columns 5, 25 and 45 lie well inside the slices 0-9, 10-39 and 40-49, away from the
        // seams where scaling could blend colours.
        EXPECT_EQ(img.pixelColor(5, 15), r.left);
        EXPECT_EQ(img.pixelColor(25, 15), r.middle);
        EXPECT_EQ(img.pixelColor(45, 15), r.right);
        // Below the 30 drawn rows the frame colour shows.
        EXPECT_EQ(img.pixelColor(25, 35), QColor(150, 150, 150));
    }
}

TEST_F(ToolButtonTest, MissingFaceLeavesTheFrameColour) {
    button.pNormal = QImage();
    const QImage img = render(button);
    EXPECT_EQ(img.pixelColor(5, 15), QColor(150, 150, 150));
    EXPECT_EQ(img.pixelColor(45, 15), QColor(150, 150, 150));
}

// The overlay takes a full channel from 255 to about 150 and leaves an empty one at 0; the
// tolerance of 2 absorbs rounding in the blend. The disabled row also has down set, yet its green
// must stay at 255.
TEST_F(ToolButtonTest, PressedOverlayDarkensEitherFaceOnlyWhileEnabled) {
    const struct {
        bool selected, enabled;
        QColor middle;
    } rows[] = {{false, true, QColor(0, 150, 0)},
                {true, true, QColor(0, 150, 150)},
                {false, false, QColor(Qt::green)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "selected " << r.selected << " enabled " << r.enabled);
        button.bSelect = r.selected;
        button.setEnabled(r.enabled);
        button.down = true;
        const QColor c = render(button).pixelColor(25, 15);
        EXPECT_NEAR(c.red(), r.middle.red(), 2);
        EXPECT_NEAR(c.green(), r.middle.green(), 2);
        EXPECT_NEAR(c.blue(), r.middle.blue(), 2);
    }
}

// Columns holding a pixel drawn in the title's colour channel (the frame is black, the text antialiased).
enum class Channel { Red, Green };
// Returns the first and last column with ink. If nothing was drawn the result is {width, -1}, with
// first greater than last, which the caller's ASSERT_LE catches. The threshold of 100 skips the
// faint edges of antialiased glyphs.
std::pair<int, int> titleColumns(const QImage& img, Channel channel) {
    constexpr int kInk = 100;
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((channel == Channel::Red ? img.pixelColor(x, y).red() : img.pixelColor(x, y).green()) >
                kInk) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(ToolButtonTest, TitleInItsColourIsCentredAndAWideOneOverhangsBothEdges) {
    // Without faces the background is the black frame alone, so the colour found in a channel
    // comes from the title.
    button.pNormal = QImage();
    button.pSelected = QImage();
    button.frameColor = Qt::black;
    button.TitleNormal = QStringLiteral("Tr");
    button.TitleSelected = QStringLiteral("Tr");
    button.TitleColorNormal = QColor(250, 250, 250);
    button.TitleColorSelected = QColor(0, 250, 0);
    button.oFontSize = 14; // held for the owner; the title keeps the default size
    button.bSelect = true;
    auto [first, last] = titleColumns(render(button), Channel::Green);
    ASSERT_LE(first, last);
    // In columns 0 to 49 a centred title has first + last = 49, for example 18 and 31. The
    // tolerance covers the glyphs' side bearings and the half pixel cut from the left edge.
    EXPECT_NEAR(first + last, 49, 3) << first << ".." << last;

    button.bSelect = false;
    button.TitleNormal = QStringLiteral("A title far wider than the button");
    // Red ink proves the normal colour was used, since the selected colour has no red.
    std::tie(first, last) = titleColumns(render(button), Channel::Red);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 49);
}

TEST_F(ToolButtonTest, PressAnywhereReachesTheOwnerAndTheReleaseClicks) {
    Settings_Vars::bClickSnd = true;
    // The volume comes back as the second number of the recorded sound, which shows that the
    // setting is passed on.
    Settings_Vars::iClickVol = 70;
    button.show();
    // show() creates the native window behind windowHandle(), which the events below are sent to.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy pressed(&button, &buToolMaster::pressed);
    // Through the window, so the press is routed by position and must pass the canvas on top.
    QTest::mousePress(button.windowHandle(), Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_EQ(pressed.count(), 1);
    // This is the owner's answer to pressed, done by hand so that the release has an overlay to
    // clear.
    button.down = true;
    QTest::mouseRelease(button.windowHandle(), Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_FALSE(button.down);
    EXPECT_EQ(host.sounds, (std::vector<std::pair<int64_t, int64_t>>{{1, 70}}));
}

TEST_F(ToolButtonTest, DraggingOffAHeldButtonClearsTheOverlayBeforeTheRelease) {
    QWidget window;
    window.resize(200, 100);
    button.setParent(&window);
    button.move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QObject::connect(&button, &buToolMaster::pressed, [this] { button.down = true; });
    // The button covers x 20 to 69 and y 20 to 49 of the window, so (45, 35) and (40, 40) are on
    // it and (150, 80) is off it.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(45, 35));
    ASSERT_TRUE(button.down);
    QTest::mouseMove(window.windowHandle(), QPoint(40, 40));
    EXPECT_TRUE(button.down);
    QTest::mouseMove(window.windowHandle(), QPoint(150, 80));
    EXPECT_FALSE(button.down);
    EXPECT_TRUE(host.sounds.empty());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 80));
    // Qt keeps sending mouse events to the widget that took the press, so the button gets the
    // release outside its edges and still clicks.
    EXPECT_EQ(host.sounds.size(), 1u);
    // The button is a member of the fixture, so it must leave the window before the window's
    // destructor deletes its children.
    button.setParent(nullptr);
}

TEST_F(ToolButtonTest, LeavingClearsTheOverlayAtOnceAndTheReleaseStillClicks) {
    button.down = true;
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers before it returns, so down can be checked on the next line.
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.down);
    EXPECT_EQ(render(button).pixelColor(25, 15), QColor(Qt::green));
    EXPECT_TRUE(host.sounds.empty());
    // x = 60 is past the right edge of the 50 wide button.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_EQ(host.sounds.size(), 1u);
    EXPECT_EQ(host.sounds[0].first, 1);
}

TEST_F(ToolButtonTest, ScreenshotOfATapeRowWithTheGeneratedFaces) {
    const QString assets = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/");
    const QImage black(assets + QStringLiteral("buBlack.png")), green(assets + QStringLiteral("buGreen.png"));
    if (black.isNull() || green.isNull()) GTEST_SKIP() << "no artwork in " << assets.toStdString();
    QWidget strip;
    strip.resize(250, 50);
    strip.setAutoFillBackground(true);
    QPalette pal = strip.palette();
    pal.setColor(QPalette::Window, QColor(150, 150, 150));
    strip.setPalette(pal);
    const char* titles[] = {"Print", "Trace", "Copy", "Clear"};
    // A step of 60 puts the buttons at 10, 70, 130 and 190; the last ends at 240 and leaves the
    // same margin of 10 on the right. The second is shown selected and the third pressed.
    for (int i = 0; i < 4; ++i) {
        // Owned by the strip, which deletes its children when it goes out of scope.
        auto* b = new buToolMaster(&strip);
        b->setGeometry(10 + 60 * i, 10, 50, 30);
        b->frameColor = QColor(150, 150, 150);
        b->TitleNormal = b->TitleSelected = QString::fromLatin1(titles[i]);
        b->TitleColorNormal = b->TitleColorSelected = QColor(250, 250, 250);
        b->pNormal = black;
        b->pSelected = i == 1 ? green : black;
        b->bSelect = i == 1;
        b->down = i == 2;
    }
    EXPECT_TRUE(TestScreenshots::save(strip, QStringLiteral("tool_buttons")));
}

} // namespace
