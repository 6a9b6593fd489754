// The display as it is shown, after any history of display strings and keys, holds the pixels of its
// string's picture drawn whole and scaled whole the plain way over the display colour: at every scale the
// face is used at and on screens of ratio 1 and 2. Run on the offscreen platform with the screens of
// three_screens.json (set by ctest).

#include "face/display_cells.h"
#include "face/face_pictures.h"
#include "face/gui_vars.h"
#include "face/screen_pixmap.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/face/face_fixture.h"
#include "tests/face/reference_scale.h"
#include "tests/support/keystrokes.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <sstream>
#include <string>
#include <string_view>

namespace {

using FaceTestSupport::FaceTest;

class DisplayPixels : public FaceTest {
  protected:
    void SetUp() override {
        FaceTest::SetUp();
        FacePictures::setFolder(QStringLiteral(":/assets/"));
    }
    void TearDown() override {
        face->setScreen(screenOfRatio(1));
        Settings_Vars::nDigits = 10;
        FaceTest::TearDown();
    }
    static QScreen* screenOfRatio(qreal ratio) {
        for (QScreen* s : QGuiApplication::screens())
            if (s->devicePixelRatio() == ratio) return s;
        return nullptr;
    }
    // The face at `scale` on the screen of `ratio`.
    void placeAt(double scale, qreal ratio) {
        face->setScreen(screenOfRatio(ratio));
        Global_Variables::scrScale = scale;
        face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
        face->UpdateLayout();
        face->UpdateDisplay();
    }
    // The display's pixels as it shows them, in the screen's pixels.
    QImage shown() const { return face->Display()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The string's whole picture drawn from its glyphs, scaled whole to the display's pixels over its colour.
    QImage drawnWhole(std::string_view text) const {
        const int64_t w = DisplayCells::pictureWidth(Settings_Vars::nDigits);
        QImage picture(static_cast<int>(w), static_cast<int>(DisplayCells::kPictureH),
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            for (const DisplayCells::Cell& c : DisplayCells::layout(text))
                if (const QImage* glyph = FacePictures::get(c.picture))
                    p.drawImage(QPoint(static_cast<int>(c.x), static_cast<int>(c.y)), *glyph,
                                QRect(0, 0, static_cast<int>(c.w), static_cast<int>(c.h)));
        }
        const qreal ratio = face->Display()->devicePixelRatioF();
        const QRgb colour = QColor(Gui_Vars::colorDsp.r, Gui_Vars::colorDsp.g, Gui_Vars::colorDsp.b).rgb();
        QImage scaled = FaceTestSupport::referenceScaled(
            picture, ScreenPixmap::devicePixels(face->Display()->size(), ratio), colour);
        scaled.setDevicePixelRatio(ratio);
        return scaled;
    }
    // The string the display was last given.
    std::string lastShown() const { return host.drawn.empty() ? Calculator::dspLine : host.drawn.back(); }
};

struct Placing {
    double scale;
    qreal ratio;
};
constexpr Placing kPlacings[] = {{0.25, 1}, {0.3, 1}, {1, 1}, {0.25, 2}, {0.3, 2}, {1, 2}};

std::string placingName(const Placing& p) {
    std::ostringstream s;
    s << "scale " << p.scale << " ratio " << p.ratio;
    return s.str();
}

// Each string given after the one before, so that the display draws again only what changed; the
// annunciators' states that show beside it.
TEST_F(DisplayPixels, EachStringShowsThePixelsOfItsPictureDrawnAndScaledWhole) {
    ASSERT_TRUE(screenOfRatio(1) && screenOfRatio(2))
        << "needs the screens of three_screens.json (QT_QPA_PLATFORM=offscreen:configfile=...)";
    const struct {
        const char* text;
        bool user;
        const char* lastFn;
        bool program;
        int digits;
    } rows[] = {
        {" 0.0000", false, "", false, 10},
        {" 1234567890", false, "", false, 10},
        {"-0.000123", true, "", false, 10},
        {"-1.234567 -89", false, "42", false, 10},
        {" 6.022141  23", false, "43", false, 10},
        {"-1,234,567.", true, "42", false, 10},
        {" Error 4", false, "", false, 10},
        {" 012-42,21,11", false, "", true, 10},
        {" running", false, "", false, 10},
        {"", false, "", false, 10},
        {"           ", true, "43", true, 10},
        {"-9.8765432109876 -99", false, "", false, 16},
        {" 8.", false, "", false, 16},
    };
    for (const Placing& at : kPlacings) {
        SCOPED_TRACE(placingName(at));
        placeAt(at.scale, at.ratio);
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << "'" << r.text << "' digits " << r.digits);
            Calculator::bUser = r.user;
            Calculator::LastFn = r.lastFn;
            Calculator::bPrgMode = r.program;
            Calculator::dspLine = r.text;
            if (Settings_Vars::nDigits != r.digits) {
                Settings_Vars::nDigits = r.digits;
                face->UpdateLayout();
            }
            face->UpdateDisplay();
            const QImage image = shown();
            ASSERT_EQ(image.devicePixelRatio(), at.ratio);
            EXPECT_TRUE(image == drawnWhole(r.text));
            EXPECT_EQ(!face->lblUser()->isHidden(), r.user);
            EXPECT_EQ(!face->lblPrgm()->isHidden(), r.program);
        }
        Calculator::bUser = false;
        Calculator::LastFn.clear();
        Calculator::bPrgMode = false;
    }
}

// Keys typed one after another leave no cell of an earlier string behind: after each key the display
// shows what drawing its string afresh shows.
TEST_F(DisplayPixels, AfterEachKeyTheDisplayIsItsStringDrawnAfresh) {
    ASSERT_TRUE(screenOfRatio(1) && screenOfRatio(2));
    const char* keys = "1 2 3 . 4 5 ENTER 9 CHS EEX 5 0 * BSP 7 ENTER 0 / BSP 1 ENTER 3 / "
                       "8 8 8 8 8 8 8 8 8 8 8 BSP BSP + CHS 2 EEX CHS 9 9 XY RDN . 5 ENTER + - BSP";
    for (const Placing& at : {Placing{0.3, 1}, Placing{1, 2}}) {
        SCOPED_TRACE(placingName(at));
        placeAt(at.scale, at.ratio);
        (void)shown();
        std::istringstream names(keys);
        for (std::string key; names >> key;) {
            TestSupport::pressKeys(key);
            const std::string text = lastShown();
            ASSERT_TRUE(shown() == drawnWhole(text)) << "after " << key << ", showing '" << text << "'";
        }
    }
}

} // namespace
