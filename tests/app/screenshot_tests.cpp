// Pictures of the main window for a person to look at, written into the build folder.

#include "app/about_window.h"
#include "tests/app/shell_fixture.h"

#include <QPixmap>

namespace {

namespace GV = Global_Variables;

class Screenshot : public ShellTest::Shell {};

TEST_F(Screenshot, MainWindowWithTheFaceAndTheMenuBar) {
    const struct {
        double scale;
        bool panels;
        const char* file;
    } rows[] = {{0.3, false, "app-main-window-0.3.png"}, {0.5, true, "app-main-window-panels-0.5.png"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        GV::scrScale = r.scale;
        // Must be set before open(), as the opening is what runs this step; the fixture leaves it
        // empty. The lambda holds r by reference, so it must not run after its row's pass.
        LayerLinks::links().readSettings = [&] { GV::bWinTape = GV::bWinMem = r.panels; };
        open();
        const QPixmap shot = window()->grab();
        // A grab is measured in device pixels, so this equality needs a device pixel ratio of 1.
        EXPECT_EQ(shot.size(), window()->size());
        EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/" + r.file));
        // Without this, the next open() would construct its App while the previous one still
        // exists.
        app.reset();
    }
}

TEST_F(Screenshot, AboutWindow) {
    WAbout* about = WAbout::instance();
    about->show();
    const QPixmap shot = about->grab();
    EXPECT_EQ(shot.size(), QSize(450, 310));
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/app-about-window.png"));
    about->close();
}

} // namespace
