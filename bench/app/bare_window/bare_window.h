#pragma once
// The bare main window of the start-up comparisons: four menus of one item each, at about the face's size.

#include <QMainWindow>
#include <QMenuBar>

#include <memory>

namespace BenchSupport {

/// The bare window, shown; its first frame is still to come.
inline std::unique_ptr<QMainWindow> makeBareWindow() {
    auto w = std::make_unique<QMainWindow>();
    for (const char* title : {"&File", "&Edit", "&View", "&Format"})
        w->menuBar()->addMenu(title)->addAction("Item");
    w->resize(720, 420);
    w->show();
    return w;
}

} // namespace BenchSupport
