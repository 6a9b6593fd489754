// The keys on the screen follow USER mode and the pending f or g on every path that changes them outside a
// key press: the display's pop-up menu, Edit > Reset, File > Open, the settings window and ON after f or g.

#include "app/menu_commands.h"
#include "face/calc_container.h"
#include "face/display_menu.h"
#include "face/face_pictures.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "settings/settings_window.h"
#include "tests/app/shell_fixture.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace C = Calculator;

constexpr int kOn = 32, kF = 33, kG = 34, kRcl = 36;

// Each keyboard picture in a colour of its own, so that a pixel tells which one a key shows.
const std::map<std::string_view, QColor> kColours{
    {"KxNxN", QColor(200, 0, 0)},   {"KxUxN", QColor(0, 200, 0)},   {"KxNxF", QColor(0, 0, 200)},
    {"KxUxF", QColor(200, 200, 0)}, {"KxNxG", QColor(0, 200, 200)}, {"KxUxG", QColor(200, 0, 200)},
};

// Calls back when the settings window is shown: what the face shows at that moment.
class SettingsOpenWatch : public QObject {
  public:
    explicit SettingsOpenWatch(std::function<void()> onShow) : onShow_(std::move(onShow)) {
        qApp->installEventFilter(this);
    }
    ~SettingsOpenWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<SettingsWindow*>(watched)) onShow_();
        return false;
    }

  private:
    std::function<void()> onShow_;
};

class KeyboardPicture : public ShellTest::Shell {
  protected:
    void SetUp() override {
        Shell::SetUp();
        for (const auto& [name, colour] : kColours) {
            QImage picture(2400, 960, QImage::Format_ARGB32);
            picture.fill(colour);
            picture.save(pictures.filePath(QString::fromUtf8(name.data(), name.size()) + ".png"));
        }
        formerFolder = FacePictures::folder();
        FacePictures::setFolder(pictures.path());
        Settings_Vars::bHilight = true;
        open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override {
        Shell::TearDown();
        FacePictures::setFolder(formerFolder);
    }
    static CalcContainer* face() { return CalcContainer::getInstance(); }
    static void press(int index) {
        face()->kbdDown(index);
        face()->kbdUp(index);
    }
    // The picture a key shows on the screen: what reached the window after the pending paints, not a
    // fresh drawing of the face.
    static std::string shownOnKey(int index) {
        QTest::qWait(30);
        QWidget* key = face()->Key(index);
        QWidget* top = key->window();
        const QImage shown = top->screen()->grabWindow(top->winId()).toImage();
        const QColor c = shown.pixelColor(key->mapTo(top, key->rect().center()));
        for (const auto& [name, colour] : kColours)
            if (colour == c) return std::string(name);
        return "no keyboard picture";
    }

    QTemporaryDir pictures;
    QString formerFolder;
};

TEST_F(KeyboardPicture, TheDisplaysPopUpMenuTakesTheFLitKeysAway) {
    press(kF);
    ASSERT_EQ(shownOnKey(7), "KxNxF");
    DisplayMenu::act("Copy");
    EXPECT_EQ(C::LastFn, "");
    EXPECT_EQ(shownOnKey(7), "KxNxN");
    press(kG);
    ASSERT_EQ(shownOnKey(7), "KxNxG");
    DisplayMenu::act("Clear");
    EXPECT_EQ(shownOnKey(7), "KxNxN");
}

TEST_F(KeyboardPicture, EditResetTakesTheUserKeysAway) {
    press(kF);
    press(kRcl);
    ASSERT_TRUE(C::bUser);
    ASSERT_EQ(shownOnKey(11), "KxUxN");
    MenuCommands::editReset();
    EXPECT_FALSE(C::bUser);
    EXPECT_EQ(shownOnKey(11), "KxNxN");
}

TEST_F(KeyboardPicture, OpeningAMemoryFileOrTheSettingsWindowTakesAPendingShiftAway) {
    LayerLinks::links().memoryLoad = [] {};
    press(kF);
    ASSERT_EQ(shownOnKey(7), "KxNxF");
    MenuCommands::fileLoad();
    EXPECT_EQ(shownOnKey(7), "KxNxN");
    press(kG);
    ASSERT_EQ(shownOnKey(7), "KxNxG");
    MenuCommands::fileSettings();
    EXPECT_EQ(shownOnKey(7), "KxNxN");
    SettingsWindow::instance()->close();
}

TEST_F(KeyboardPicture, GOnShowsThePlainKeysWhileTheSettingsWindowIsOpen) {
    std::optional<std::string> whileOpen;
    SettingsOpenWatch watch([&] { whileOpen = shownOnKey(7); });
    press(kG);
    ASSERT_EQ(shownOnKey(7), "KxNxG");
    press(kOn);
    ASSERT_TRUE(whileOpen.has_value());
    EXPECT_EQ(*whileOpen, "KxNxN");
    EXPECT_EQ(shownOnKey(7), "KxNxN");
    SettingsWindow::instance()->close();
}

TEST_F(KeyboardPicture, ARefreshThatChangesNothingRepaintsNoKey) {
    ASSERT_EQ(shownOnKey(7), "KxNxN");
    int keyPaints = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            return false;
        }
    } counter(&keyPaints);
    for (int i = 0; i < 39; ++i)
        face()->Key(i)->installEventFilter(&counter);
    face()->UpdateDisplay();
    QTest::qWait(30);
    EXPECT_EQ(keyPaints, 0);
}

} // namespace
