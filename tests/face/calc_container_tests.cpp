#include "face/calc_container.h"

#include "engine/display.h"
#include "face/display_cells.h"
#include "face/face_pictures.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/face/face_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <array>
#include <map>
#include <vector>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
using FaceTestSupport::FaceTest;
using FaceTestSupport::PictureFolder;

QRect keyRect(const CalcContainer* face, int index) {
    return face->Key(index)->geometry();
}

TEST_F(FaceTest, GetInstanceGivesTheOneFace) {
    EXPECT_EQ(CalcContainer::getInstance(), face);
    for (int i = 0; i < 39; ++i)
        EXPECT_EQ(face->Key(i)->index(), i);
    EXPECT_EQ(face->Key(17)->Code, 20);
    EXPECT_EQ(face->Key(30)->Code, 36);
    EXPECT_EQ(face->Key(37)->Code, 48);
    EXPECT_EQ(face->keyWidget(38), face->Key(38));
    EXPECT_EQ(face->keyWidget(39), nullptr);
    EXPECT_EQ(face->keyWidget(-1), nullptr);
    EXPECT_EQ(face->PSETimer()->interval(), 2000);
    EXPECT_TRUE(face->PSETimer()->isSingleShot());
    EXPECT_EQ(face->RSTimer()->interval(), 100);
    EXPECT_EQ(face->OverFlowTimer()->interval(), 250);
    EXPECT_EQ(activeTimers(), 0);
}

TEST_F(FaceTest, LayoutPlacesEveryControlAtItsDesignRectangleTimesTheScale) {
    struct Row {
        double scale;
        QRect bezel, display, user, key11, enter, keyboard;
        float font;
    };
    const std::array<Row, 4> rows{{
        {0.25,
         {0, 0, 600, 110},
         {22, 30, 290, 40},
         {22, 73, 40, 12},
         {12, 127, 46, 35},
         {306, 242, 46, 92},
         {0, 110, 600, 240},
         11.5f},
        {0.3,
         {0, 0, 720, 132},
         {27, 36, 348, 48},
         {27, 88, 48, 15},
         {15, 153, 55, 42},
         {367, 291, 55, 111},
         {0, 132, 720, 288},
         13.8f},
        {0.5,
         {0, 0, 1200, 220},
         {45, 60, 580, 80},
         {45, 147, 80, 25},
         {25, 255, 92, 70},
         {612, 485, 92, 185},
         {0, 220, 1200, 480},
         23.0f},
        {1.0,
         {0, 0, 2400, 440},
         {90, 120, 1160, 160},
         {90, 295, 160, 50},
         {50, 510, 185, 140},
         {1225, 970, 185, 370},
         {0, 440, 2400, 960},
         46.0f},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        GV::scrScale = r.scale;
        for (int pass = 0; pass < 2; ++pass) { // a second layout at the same scale changes nothing
            face->UpdateLayout();
            EXPECT_EQ(face->backFrame()->geometry(), r.bezel);
            EXPECT_EQ(face->Display()->geometry(), r.display);
            EXPECT_EQ(face->lblUser()->geometry(), r.user);
            EXPECT_EQ(keyRect(face, 11), r.key11);
            EXPECT_EQ(keyRect(face, 30), r.enter);
            EXPECT_EQ(face->kbdNormal()->geometry(), r.keyboard);
            for (custLBL* l : {face->lblUser(), face->lblF(), face->lblG(), face->lblAngle(),
                               face->lblSequence(), face->lblCmpx(), face->lblPrgm()})
                EXPECT_EQ(l->shownFontSize(), r.font) << l->objectName().toStdString();
        }
    }
    // Truncation shows at the edges: key code 12 ends at 140 and key code 13 starts at 156.
    GV::scrScale = 0.3;
    face->UpdateLayout();
    EXPECT_EQ(keyRect(face, 12), QRect(85, 153, 55, 42));
    EXPECT_EQ(keyRect(face, 13).left(), 156);
    GV::scrScale = 0.24999999999999967;
    face->UpdateLayout();
    EXPECT_EQ(face->backFrame()->width(), 599);
}

TEST_F(FaceTest, EnterTakesAPressAnywhereInColumnSixOfTheBottomRows) {
    GV::scrScale = 0.5;
    face->resize(1200, 700);
    face->UpdateLayout();
    face->show();
    for (QPoint p : {QPoint(620, 490), QPoint(700, 660), QPoint(620, 600)}) {
        SCOPED_TRACE(p.y());
        EXPECT_EQ(face->childAt(p), face->Key(30));
    }
    face->hide();
}

TEST(KbdKeyMaster, PressAndReleaseReportTheKeysIndex) {
    KbdKeyMaster key(26, nullptr);
    key.resize(50, 40);
    std::vector<std::pair<char, int>> calls;
    key.onPress = [&](int i) { calls.emplace_back('d', i); };
    key.onRelease = [&](int i) { calls.emplace_back('u', i); };
    QTest::mousePress(&key, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&key, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'d', 26}, {'u', 26}}));
}

TEST_F(FaceTest, AMouseClickOnAKeyPressesThatKey) {
    GV::scrScale = 0.5;
    face->UpdateLayout();
    QTest::mousePress(face->Key(5), Qt::LeftButton);
    EXPECT_TRUE(face->Key(5)->down);
    EXPECT_FALSE(face->Key(4)->down);
    QTest::mouseRelease(face->Key(5), Qt::LeftButton);
    EXPECT_FALSE(face->Key(5)->down);
    EXPECT_TRUE(C::bEdit);
    EXPECT_EQ(C::Stk[C::kX].re, 5);
}

TEST_F(FaceTest, TheHandShowsOverKeysAndDisplayWithoutAnApplicationWideCursor) {
    for (QWidget* w : {static_cast<QWidget*>(face->Display()), face->keyWidget(0), face->keyWidget(30)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(w, &enter);
        // An override would stay over a modal box opened at the key's release.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
    EXPECT_EQ(face->backFrame()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(face->kbdNormal()->cursor().shape(), Qt::ArrowCursor);
}

// Keyboard pictures in one colour each, so a pixel tells which picture was drawn there.
const std::map<std::string_view, QColor> kKeyboardColours{
    {"KxNxN", QColor(200, 0, 0)},   {"KxUxN", QColor(0, 200, 0)},   {"KxNxF", QColor(0, 0, 200)},
    {"KxUxF", QColor(200, 200, 0)}, {"KxNxG", QColor(0, 200, 200)}, {"KxUxG", QColor(200, 0, 200)},
};

TEST_F(FaceTest, KeyboardAndKeysShowThePicturesOfTheState) {
    for (const auto& [name, colour] : kKeyboardColours)
        pictures.solid(name, 2400, 960, colour);
    struct Row {
        bool highlight;
        const char* lastFn;
        bool user;
        std::string_view canvas, keys;
    };
    const std::array<Row, 6> rows{{
        {true, "42", false, "KxNxF", "KxNxF"},
        {true, "42", true, "KxUxF", "KxNxF"},
        {true, "43", false, "KxNxN", "KxNxG"},
        {true, "43", true, "KxUxN", "KxUxG"},
        {false, "43", true, "KxUxN", "KxUxN"},
        {true, "42|7", false, "KxNxN", "KxNxN"},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.highlight << " " << r.lastFn << " " << r.user);
        Settings_Vars::bHilight = r.highlight;
        C::LastFn = r.lastFn;
        C::bUser = r.user;
        const QImage image = paintFace(0.5);
        // Between two key rows the canvas shows; inside a key the key's own cut.
        EXPECT_EQ(image.pixelColor(200, 350), kKeyboardColours.at(r.canvas));
        for (int index : {0, 11, 30, 38})
            EXPECT_EQ(image.pixelColor(keyRect(face, index).center()), kKeyboardColours.at(r.keys)) << index;
    }
}

TEST_F(FaceTest, AKeyShowsItsOwnRectangleOfThePictureAndDarkensWhilePressed) {
    // Red everywhere but ENTER's rectangle of the picture (1225, 530, 185, 370), which is green.
    QImage keyboard(2400, 960, QImage::Format_ARGB32);
    keyboard.fill(Qt::red);
    QPainter(&keyboard).fillRect(1225, 530, 185, 370, Qt::green);
    pictures.write("KxNxN", keyboard);
    QImage image = paintFace(1.0);
    const QRect enter = keyRect(face, 30);
    for (QPoint p : {enter.topLeft(), enter.center(), enter.bottomRight() - QPoint(1, 1)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(keyRect(face, 29).center()), QColor(Qt::red));

    face->drawKey(30, true);
    image = paintFace(1.0);
    const QColor pressed = image.pixelColor(enter.center());
    EXPECT_EQ(pressed.green(), 200); // black at an opacity of 55 over full green
    EXPECT_EQ(image.pixelColor(enter.topLeft()), QColor(Qt::green)); // the overlay's corners are round
    EXPECT_EQ(image.pixelColor(keyRect(face, 29).center()), QColor(Qt::red));
    face->drawKey(30, false);
    image = paintFace(1.0);
    EXPECT_EQ(image.pixelColor(enter.center()), QColor(Qt::green));
}

TEST_F(FaceTest, MissingPicturesAreNotDrawnAndAreFoundOnceTheyExist) {
    C::DisplayX();
    face->UpdateDisplay();
    EXPECT_EQ(FacePictures::get("KxNxN"), nullptr);
    QImage image = paintFace(0.3);                            // nothing to draw: the face still paints
    EXPECT_EQ(image.pixelColor(5, 5), QColor(210, 230, 180)); // the bezel's display colour
    EXPECT_EQ(image.pixelColor(200, 200).alpha(), 0);         // the keyboard stays cleared
    EXPECT_EQ(FacePictures::get("no-such-picture"), nullptr);

    pictures.solid("KxNxN", 2400, 960, Qt::blue);
    image = paintFace(0.3);
    EXPECT_EQ(image.pixelColor(200, 200), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(keyRect(face, 5).center()), QColor(Qt::blue));
}

TEST_F(FaceTest, DisplayPictureHoldsTheGlyphsOfTheString) {
    pictures.glyphs();
    const auto colourAt = [&](int x, int y) { return face->dspPic()->pixelColor(x, y); };
    face->DspNumber("-1.5");
    ASSERT_TRUE(face->dspPic().has_value());
    EXPECT_EQ(face->dspPic()->size(), QSize(1080, 138));
    EXPECT_EQ(colourAt(40, 60), PictureFolder::glyphColor("dminus"));
    EXPECT_EQ(colourAt(120, 60), PictureFolder::glyphColor("d01"));
    EXPECT_EQ(colourAt(170, 100), PictureFolder::glyphColor("dpoint"));
    EXPECT_EQ(colourAt(220, 60), PictureFolder::glyphColor("d05"));
    EXPECT_EQ(colourAt(170, 60).alpha(), 0);  // the gap
    EXPECT_EQ(colourAt(220, 130).alpha(), 0); // the bottom rows
    EXPECT_EQ(colourAt(1000, 60).alpha(), 0);

    // The picture is made for 10 to 16 digits, whatever the setting says.
    for (auto [digits, width] : {std::pair{16, 1680}, {40, 1680}, {3, 1080}}) {
        SCOPED_TRACE(digits);
        Settings_Vars::nDigits = digits;
        face->DspNumber("1");
        EXPECT_EQ(face->dspPic()->width(), width);
    }
}

TEST_F(FaceTest, DisplayPaintsThePictureOnTheDisplayColourStretched) {
    pictures.glyphs();
    Settings_Vars::iDspBrth = 6;
    face->UpdateDisplay();
    EXPECT_EQ(Gui_Vars::colorDsp, (Gui_Vars::Rgb{174, 191, 150}));
    face->DspNumber("8");
    const QImage image = paintFace(0.5);
    const QRect d = face->Display()->geometry();
    // The display is 580 wide for a 1080-wide picture: the first cell (0..80) is 580 * 80 / 1080 wide.
    EXPECT_EQ(image.pixelColor(d.left() + 20, d.top() + 30), PictureFolder::glyphColor("d08"));
    EXPECT_EQ(image.pixelColor(d.left() + 100, d.top() + 30), QColor(174, 191, 150));
}

// Besides the picture it shows, the display keeps only a band a few cells wide to draw in, never its
// string's picture at full resolution: after strings that change one cell, every cell or the digit count,
// drawn whole by a paint or in part by the string that follows, at the first scale and at the largest.
TEST_F(FaceTest, TheDisplayKeepsNoFullResolutionPictureOfItsString) {
    pictures.glyphs();
    const qsizetype fullPicture = DisplayCells::pictureWidth(10) * DisplayCells::kPictureH * 4;
    const qsizetype fewCells = 3 * DisplayCells::kCellPitch * DisplayCells::kPictureH * 4;
    for (double scale : {0.3, 1.0}) {
        for (int digits : {10, 16}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " digits " << digits);
            Settings_Vars::nDigits = digits;
            face->DspNumber(" 0.0000");
            paintFace(scale); // drawn whole
            for (const char* text : {" 0.0001", "-1.234567 -89", " 1234567890", "", " 8."}) {
                SCOPED_TRACE(text);
                face->DspNumber(text); // drawn in part, where it changed
                EXPECT_GT(face->displayWorkBytes(), 0);
                EXPECT_LE(face->displayWorkBytes(), fewCells);
                EXPECT_LT(face->displayWorkBytes(), fullPicture / 3);
            }
        }
    }
}

TEST_F(FaceTest, DisplayWidthFollowsTheDigitsFromLayoutAndRefreshNotFromPainting) {
    Settings_Vars::nDigits = 16;
    GV::scrScale = 0.3;
    face->UpdateLayout();
    EXPECT_EQ(face->Display()->width(), 528);
    Settings_Vars::nDigits = 12;
    face->UpdateDisplay();
    EXPECT_EQ(face->Display()->width(), 408);
    GV::scrScale = 0.35;
    face->UpdateLayout();
    EXPECT_EQ(face->Display()->width(), 475);
    // Painting leaves the geometry alone.
    face->Display()->resize(300, face->Display()->height());
    QImage image(face->size(), QImage::Format_ARGB32);
    face->render(&image);
    EXPECT_EQ(face->Display()->width(), 300);
    Settings_Vars::nDigits = 40;
    face->UpdateLayout();
    EXPECT_EQ(face->Display()->width(), 616); // (1600 + 160) * 0.35, as for 16 digits
}

TEST_F(FaceTest, BezelIsComposedFromSlicesForTheDigitCount) {
    // Each region of the bezel picture in its own colour; the display window (130..150) transparent.
    QImage frame(2400, 440, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    {
        QPainter p(&frame);
        p.fillRect(0, 0, 130, 440, Qt::red);
        p.fillRect(1220, 0, 130, 440, Qt::blue);
        p.fillRect(1400, 0, 20, 440, Qt::green);
        p.fillRect(1970, 0, 430, 440, Qt::gray);
    }
    pictures.write("DspFrm", frame);
    struct Row {
        int64_t digits;
        int x;
        QColor colour;
    };
    const QColor window(210, 230, 180);
    const std::array<Row, 8> rows{{
        {10, 100, Qt::red},
        {10, 1000, window},
        {10, 1300, Qt::blue},
        {10, 1500, Qt::green},
        {16, 1700, window},
        {16, 1850, Qt::blue},
        {16, 1955, Qt::green},
        {16, 2000, Qt::gray},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.digits << " @" << r.x);
        Settings_Vars::nDigits = r.digits;
        face->UpdateDisplay();
        const QImage image = paintFace(1.0);
        EXPECT_EQ(image.pixelColor(r.x, 10), r.colour);
    }
}

// The bezel over a new display colour and over the former one again: drawn from the build-time copy of
// its size, which is read again for each colour, and from the full frame where there is no copy.
TEST_F(FaceTest, TheBezelOverANewColourAndBackIsTheSame) {
    QImage frame(2400, 440, QImage::Format_ARGB32);
    frame.fill(QColor(200, 0, 0, 120)); // half seen through: the colour beneath shows in every pixel
    pictures.write("DspFrm", frame);
    GV::scrScale = 0.3;
    face->UpdateLayout();
    const QSize pixels = face->backFrame()->size();
    QImage copy(pixels, QImage::Format_ARGB32);
    copy.fill(QColor(0, 0, 200, 120));
    pictures.write(FacePictures::prescaledFile("DspFrm", pixels, "10").chopped(4).toStdString(), copy);
    for (const double scale : {0.3, 0.35}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        Settings_Vars::nDigits = 10;
        const auto bezel = [&] {
            face->UpdateDisplay();
            const QImage whole = paintFace(scale);
            return whole.copy(face->backFrame()->geometry()).copy(0, 0, 20, 20);
        };
        Settings_Vars::iDspBrth = 0;
        const QImage first = bezel();
        Settings_Vars::iDspBrth = 1;
        const QImage other = bezel();
        Settings_Vars::iDspBrth = 0;
        const QImage again = bezel();
        EXPECT_NE(first, other);
        EXPECT_EQ(first, again);
        // The copy where there is one of the size, else the frame.
        EXPECT_EQ(qBlue(first.pixel(5, 5)) > qRed(first.pixel(5, 5)), scale == 0.3);
    }
}

// The threads of this process that Qt's global thread pool started (it names them so).
int poolThreads() {
    int n = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)") ++n;
    }
    return n;
}

// Once its keys have drawn themselves over it, the keyboard repaints only between them: a clip of many
// pieces to a row, which Qt's raster engine would hand to a pool of threads that stays for the rest of the
// run. Counted against the threads the pool had before: none in a process of its own, as ctest runs each
// test, while tests that ran earlier in the same process may have started it.
TEST_F(FaceTest, TheKeyboardRepaintedBetweenItsKeysStartsNoThreads) {
    for (const auto& [name, colour] : kKeyboardColours)
        pictures.solid(name, 2400, 960, colour);
    pictures.glyphs();
    face->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(face));
    QTest::qWait(100); // the first paints
    const int before = poolThreads();
    for (const double scale : {0.3, 0.5}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        GV::scrScale = scale;
        face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
        face->UpdateLayout();
        QTest::qWait(50);
        for (const char* lastFn : {"42", "43", ""}) {
            Settings_Vars::bHilight = true;
            C::LastFn = lastFn;
            face->repaintKeyboard();
            face->kbdNormal()->repaint();
        }
        EXPECT_LE(poolThreads(), before);
    }
    face->hide();
}

// Counts the paint events of every widget of the face.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    std::map<QObject*, int> byWidget;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            ++byWidget[o];
        }
        return false;
    }
};

TEST_F(FaceTest, PaintingAsksForNoFurtherPaintAndAKeyboardRepaintRedrawsEveryKeyOnlyWhenItsPictureChanges) {
    for (const auto& [name, colour] : kKeyboardColours)
        pictures.solid(name, 2400, 960, colour);
    pictures.glyphs();
    C::DisplayX();
    face->UpdateDisplay();
    face->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(face));
    QTest::qWait(200); // the first paints
    PaintCounter counter;
    for (QWidget* w : face->findChildren<QWidget*>())
        w->installEventFilter(&counter);
    QTest::qWait(100);
    EXPECT_EQ(counter.paints, 0); // an idle face paints nothing

    face->repaintKeyboard(); // the picture shown is still the one wanted: nothing to draw
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 0);

    C::bUser = true;
    face->repaintKeyboard();
    face->repaintKeyboard(); // asked twice before the paint: still drawn once
    QTest::qWait(50);
    EXPECT_EQ(counter.byWidget[face->kbdNormal()], 1);
    for (int i = 0; i < 39; ++i)
        EXPECT_EQ(counter.byWidget[face->Key(i)], 1) << i;
    EXPECT_EQ(counter.byWidget[face->backFrame()], 0);
    // What reached the window, not a fresh render: the keys over the canvas show the new picture too.
    const QImage shown = face->screen()->grabWindow(face->winId()).toImage();
    const QPoint keyCentre = face->Key(7)->geometry().center();
    EXPECT_EQ(shown.pixelColor(keyCentre), kKeyboardColours.at("KxUxN"));

    counter.byWidget.clear();
    counter.paints = 0;
    face->drawKey(7, true);
    QTest::qWait(50);
    EXPECT_EQ(counter.byWidget[face->Key(7)], 1); // a pressed key repaints just itself
    EXPECT_EQ(counter.byWidget[face->kbdNormal()], 0);
    EXPECT_EQ(counter.byWidget[face->Key(8)], 0);

    counter.byWidget.clear();
    counter.paints = 0;
    face->DspNumber("1.0000");
    QTest::qWait(50);
    EXPECT_EQ(counter.byWidget[face->Display()], 1);
    EXPECT_EQ(counter.byWidget[face->kbdNormal()], 0); // a display change leaves the keyboard alone
    EXPECT_EQ(counter.byWidget[face->Key(0)], 0);
    EXPECT_EQ(counter.byWidget[face->backFrame()], 0); // and the bezel beneath the display

    face->UpdateDisplay(); // shows the USER annunciator, over the bezel
    QTest::qWait(50);
    counter.byWidget.clear();
    counter.paints = 0;
    face->UpdateDisplay(); // same colour, same digits, same annunciators: only the display repaints
    QTest::qWait(50);
    EXPECT_EQ(counter.byWidget[face->Display()], 1);
    EXPECT_EQ(counter.byWidget[face->backFrame()], 0);
    EXPECT_EQ(counter.byWidget[face->kbdNormal()], 0);

    counter.byWidget.clear();
    Settings_Vars::iDspBrth = Settings_Vars::iDspBrth == 0 ? 1 : 0; // a new display colour repaints the bezel
    face->UpdateDisplay();
    QTest::qWait(50);
    EXPECT_EQ(counter.byWidget[face->backFrame()], 1);
    EXPECT_EQ(counter.byWidget[face->Display()], 1);
    face->hide();
}

} // namespace
