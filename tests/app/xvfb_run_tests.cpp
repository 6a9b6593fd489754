// The real application on a real X display (run under Xvfb by tests/app/xvfb_screenshot.sh): it opens its
// window, a picture of the screen is written into the build folder, and SIGTERM ends it through the quit
// path with exit code 0. On any other platform the test is skipped.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// True when some pixel of the screen differs from its top left one: something is drawn.
bool screenShowsSomething(const QImage& img) {
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            if (img.pixel(x, y) != first) return true;
    return false;
}

TEST(XvfbRun, ApplicationOpensItsWindowAndQuitsOnSigterm) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (Xvfb)";
    QTemporaryDir data;
    // Stored settings that show both panels, for the settings file of the data folder when it is read.
    const QString folder = data.path() + "/OrvaneSoftware/Orvane-T3K";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile settings(folder + "/Settings.txt");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"WTape":true,"WMem":true})");
    settings.close();
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data.path());
    env.insert("XDG_CONFIG_HOME", data.path());
    proc.setProcessEnvironment(env);
    proc.start(QCoreApplication::applicationDirPath() + "/orvane-t3k", {});
    ASSERT_TRUE(proc.waitForStarted(5000));
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage shot;
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(50);
        shot = screen->grabWindow(0).toImage();
        if (screenShowsSomething(shot)) break;
    }
    QTest::qWait(300); // let the first frame settle
    shot = screen->grabWindow(0).toImage();
    EXPECT_TRUE(screenShowsSomething(shot));
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/app-xvfb-screen.png"));
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(5000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    // The quit path saved the settings: the whole file now stands where two members stood.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("\"KEQU\""));
}

} // namespace
