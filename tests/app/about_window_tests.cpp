#include "app/about_window.h"

#include "ground/settings.h"
#include "tests/app/shell_fixture.h"
#include "tests/app/url_catcher.h"

#include <QPushButton>
#include <QTest>

namespace {

class AboutWindowTest : public ShellTest::Shell {
  protected:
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
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(w->isModal());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->lbTitle()->geometry(), QRect(20, 10, 410, 43));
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

TEST_F(AboutWindowTest, LinksClickAndOpenOnTheRelease) {
    const struct {
        bool clicks;
        std::vector<int64_t> sounds;
    } rows[] = {{true, {0, 1}}, {false, {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.clicks);
        Settings_Vars::bClickSnd = r.clicks;
        urls.opened.clear();
        host.sounds.clear();
        WAbout* w = WAbout::instance();
        w->show();
        QTest::mousePress(w->urlHome2(), Qt::LeftButton);
        EXPECT_TRUE(urls.opened.empty()); // nothing opens on the press alone
        // The release opens the page wherever the pointer is, once the press began on the link.
        QTest::mouseRelease(w->urlHome2(), Qt::LeftButton, {}, QPoint(-40, -40));
        QTest::mouseClick(w->MailSupport(), Qt::LeftButton);
        EXPECT_EQ(urls.opened, (std::vector<QString>{QString::fromStdString(Global_Variables::appWebPage),
                                                     QString("mailto:") + WAbout::kSupportMail}));
        std::vector<int64_t> twice = r.sounds;
        twice.insert(twice.end(), r.sounds.begin(), r.sounds.end());
        EXPECT_EQ(host.soundNumbers(), twice);
    }
}

TEST_F(AboutWindowTest, CloseEndsTheWindowAndTheNextOneIsFresh) {
    WAbout* w = WAbout::instance();
    w->show();
    EXPECT_EQ(WAbout::instance(), w);
    QPointer<WAbout> watch = w;
    QTest::mouseClick(w->buClose(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    WAbout* fresh = WAbout::instance();
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(fresh->lbTitle()->text(), "Orvane-T3K v3.1.1");
}

} // namespace
