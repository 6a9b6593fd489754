// The real application on a real X display (run under Xvfb by tests/app/xvfb_screenshot.sh): it opens its
// window, a picture of the screen is written into the build folder, and SIGTERM ends it through the quit
// path with exit code 0. A copy of the program laid out as an install lays it out, in another folder, shows
// the whole face; a copy alone says its module is missing. The tests that need a display are skipped on any
// other platform.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// True when some pixel of the screen differs from its top left one: something is drawn.
bool screenShowsSomething(const QImage& img) {
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            if (img.pixel(x, y) != first) return true;
    return false;
}

// Starts the program with its data folder in `data`, then waits until the screen passes `shown` (or 5 s)
// and a little longer for the first frame to settle; the screen's picture then.
QImage startAndShoot(QProcess& proc, const QString& program, const QTemporaryDir& data,
                     const std::function<bool(const QImage&)>& shown) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data.path());
    env.insert("XDG_CONFIG_HOME", data.path());
    proc.setProcessEnvironment(env);
    proc.start(program, {});
    if (!proc.waitForStarted(5000)) return {};
    QScreen* screen = QGuiApplication::primaryScreen();
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(50);
        if (shown(screen->grabWindow(0).toImage())) break;
    }
    QTest::qWait(300); // let the first frame settle
    return screen->grabWindow(0).toImage();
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
    const QImage shot = startAndShoot(proc, QCoreApplication::applicationDirPath() + "/orvane-t3k", data,
                                      screenShowsSomething);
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

// The number of different colours on the screen: the face's pictures bring thousands, a face without them
// (its background, the display colour and "DEG") a few dozen.
int coloursOnScreen(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            seen.insert(img.pixel(x, y));
    return static_cast<int>(seen.size());
}

TEST(XvfbRun, ACopyOfTheBinaryAloneSaysItsModuleIsMissingAndEnds) {
    // The program loads its module only from beside it or from its install's library folder: a copy
    // alone must not pick up the build folder's module behind the user's back.
    QTemporaryDir data, elsewhere;
    const QString copy = elsewhere.path() + "/orvane-t3k";
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/orvane-t3k", copy));
    QProcess proc;
    proc.setWorkingDirectory(elsewhere.path());
    proc.start(copy, {});
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(proc.readAllStandardError());
    EXPECT_TRUE(said.contains("liborvane-t3k-app.so is missing")) << said.toStdString();
}

TEST(XvfbRun, ACopyInAnInstallLayoutElsewhereShowsTheFace) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (Xvfb)";
    QTemporaryDir data, elsewhere;
    // The layout an install makes: the program in bin/, its module where bin/ reaches it.
    const QString bin = elsewhere.path() + "/bin";
    const QString modules = QDir::cleanPath(bin + "/" + T3K_MODULE_FROM_BIN);
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(modules));
    const QString built = QCoreApplication::applicationDirPath();
    ASSERT_TRUE(QFile::copy(built + "/orvane-t3k", bin + "/orvane-t3k"));
    ASSERT_TRUE(QFile::copy(built + "/liborvane-t3k-app.so", modules + "/liborvane-t3k-app.so"));
    QProcess proc;
    proc.setWorkingDirectory(elsewhere.path());
    const QImage shot = startAndShoot(proc, bin + "/orvane-t3k", data,
                                      [](const QImage& i) { return coloursOnScreen(i) > 1000; });
    EXPECT_TRUE(shot.save(built + "/app-xvfb-copy-elsewhere.png"));
    EXPECT_GT(coloursOnScreen(shot), 1000);
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(5000));
    EXPECT_EQ(proc.exitCode(), 0);
}

} // namespace
