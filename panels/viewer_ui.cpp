#include "panels/viewer_ui.h"

#include "ground/ports.h"

#include <QCursor>

namespace Panels {

namespace {
ViewerUi defaultUi;
ViewerUi* current = &defaultUi;
} // namespace

QAction* ViewerUi::popUp(QMenu& menu) {
    return menu.exec(QCursor::pos());
}

void ViewerUi::updateDisplay() {
    Ports::host().refreshFace();
}

void ViewerUi::dspNumber(const std::string& text) {
    Ports::host().dspNumber(text);
}

ViewerUi& viewerUi() {
    return *current;
}

void setViewerUi(ViewerUi* ui) {
    current = ui ? ui : &defaultUi;
}

} // namespace Panels
