/*
 * Checks the about window's fixed layout, its two links and its life from creation to deletion.
 * The tests reach the window through WAbout::instance(), which gives the window already there or
 * builds a hidden one, so layout is checked without showing it. Link clicks are sent as mouse
 * events, and the results are read from two records, the opened addresses in urls and the sounds
 * in host. Deleting the window after each test keeps the next one from getting a used window.
 */
#include "app/about_window.h"

#include "face/gui_vars.h"
#include "ground/settings.h"
#include "tests/app/shell_fixture.h"
#include "tests/app/url_catcher.h"

#include <QPushButton>
#include <QTest>

namespace {

class AboutWindowTest : public ShellTest::Shell {
  protected:
    // The window goes before the base class's tear-down. If a test has left none, instance()
    // builds one just for this delete, so no check for null is needed.
    void TearDown() override {
        delete WAbout::instance();
        Shell::TearDown();
    }
    UrlCatcher urls;
};

TEST_F(AboutWindowTest, ShowsNameVersionLinksAndCloseAtTheirPlaces) {
    WAbout* w = WAbout::instance();
    EXPECT_EQ(w->lbTitle()->text(), "Orvane-T3K v3.1.1");
    EXPECT_EQ(w->size(), QSize(450, 310));
    // Equal minimum and maximum sizes mean that the user can't resize the window, so the fixed
    // places below hold.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(w->isModal());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->lbTitle()->geometry(), QRect(20, 86, 410, 38));
    EXPECT_EQ(w->urlHome2()->geometry(), QRect(30, 176, 390, 25));
    EXPECT_EQ(w->MailSupport()->geometry(), QRect(30, 210, 390, 25));
    EXPECT_EQ(w->buClose()->geometry(), QRect(350, 275, 80, 25));
    EXPECT_EQ(w->buClose()->text(), "Close");
    EXPECT_EQ(w->urlHome2()->text(), WAbout::kWebSite);
    EXPECT_EQ(w->MailSupport()->text(), WAbout::kSupportMail);
    EXPECT_EQ(w->urlHome2()->palette().color(QPalette::WindowText), QColor(0, 127, 255));
    EXPECT_TRUE(w->urlHome2()->font().underline());
    EXPECT_EQ(w->urlHome2()->cursor().shape(), Qt::PointingHandCursor);
}

// As a desktop's about boxes stand: the icon, the title and a line on what the application is, centred one
// above the other, then the links; nothing overlaps and every text shows whole on its one line.
TEST_F(AboutWindowTest, IconTitleAndDescriptionStandCentredAboveTheLinks) {
    WAbout* w = WAbout::instance();
    EXPECT_EQ(w->lbDescription()->text(), "Programmable scientific RPN calculator");
    const QRect icon = w->appIcon()->geometry();
    EXPECT_EQ(icon.size(), QSize(64, 64));
    const QRect parts[] = {icon, w->lbTitle()->geometry(), w->lbDescription()->geometry(),
                           w->urlHome2()->geometry(), w->MailSupport()->geometry()};
    for (size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(i);
        // QRect::right() is the last column inside, hence the -1: the title spans 20 to 429 in a
        // width of 450, and 450 - 1 - 429 = 20.
        EXPECT_EQ(parts[i].left(), w->width() - 1 - parts[i].right()) << "centred";
        if (i > 0) {
            EXPECT_GT(parts[i].top(), parts[i - 1].bottom()) << "below the one before";
        }
    }
    EXPECT_LT(parts[4].bottom(), w->buClose()->geometry().top());
    for (QLabel* l : {w->lbTitle(), w->lbDescription(), w->urlHome2(), w->MailSupport()}) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QSize need = QFontMetrics(l->font()).size(Qt::TextSingleLine, l->text());
        EXPECT_LE(need.width(), l->width());
        EXPECT_LE(need.height(), l->height());
    }
    const QImage drawn = w->appIcon()->grab().toImage();
    EXPECT_GT(qAlpha(drawn.pixel(32, 32)), 0) << "the icon is drawn";
}

TEST_F(AboutWindowTest, LinksClickAndOpenOnTheRelease) {
    const struct {
        bool clicks;
        std::vector<int64_t> sounds;
    } rows[] = {{true, {0, 1}}, {false, {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.clicks);
        Settings_Vars::bClickSnd = r.clicks;
        // Both rounds use the same window and fixture, so the records are emptied or the second
        // round would also see the first one's entries.
        urls.opened.clear();
        host.sounds.clear();
        WAbout* w = WAbout::instance();
        w->show();
        QTest::mousePress(w->urlHome2(), Qt::LeftButton);
        EXPECT_TRUE(urls.opened.empty()); // nothing opens on the press alone
        // The release opens the page wherever the pointer is, once the press began on the link.
        QTest::mouseRelease(w->urlHome2(), Qt::LeftButton, {}, QPoint(-40, -40));
        QTest::mouseClick(w->MailSupport(), Qt::LeftButton);
        EXPECT_EQ(urls.opened, (std::vector<QString>{QString::fromStdString(Gui_Vars::appWebPage),
                                                     QString("mailto:") + WAbout::kSupportMail}));
        // Two links are clicked, so one click's sounds are expected twice: 0, 1, 0, 1 with click
        // sounds on, and none with them off.
        std::vector<int64_t> twice = r.sounds;
        twice.insert(twice.end(), r.sounds.begin(), r.sounds.end());
        EXPECT_EQ(host.soundNumbers(), twice);
    }
}

TEST_F(AboutWindowTest, CloseEndsTheWindowAndTheNextOneIsFresh) {
    WAbout* w = WAbout::instance();
    w->show();
    EXPECT_EQ(WAbout::instance(), w);
    // The QPointer turns null when the window is destroyed, while w would be left dangling.
    QPointer<WAbout> watch = w;
    QTest::mouseClick(w->buClose(), Qt::LeftButton);
    // No event loop runs here, so the pending deferred deletion has to be delivered by hand before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    WAbout* fresh = WAbout::instance();
    // The new window may reuse the old address, so its hidden state is checked rather than its
    // pointer.
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(fresh->lbTitle()->text(), "Orvane-T3K v3.1.1");
}

} // namespace
