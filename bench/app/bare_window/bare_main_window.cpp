// The bare Qt main window with a menu bar that the application's start-up is measured against: a program
// that links Qt Widgets alone, started fresh by app_bench, reports its first frame and its memory at rest.

#include "bench/app/bare_window/bare_window.h"
#include "bench/app/fresh_process.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<QMainWindow> window = BenchSupport::makeBareWindow();
    BenchSupport::reportFromChild(window.get());
    return 0;
}
