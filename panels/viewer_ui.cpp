/*
 * Carries out the memory viewer's outside requests by forwarding them to the host, the menu or the
 * files layer, unless setViewerUi() has put another object behind the pointer viewerUi() reads.
 */
#include "panels/viewer_ui.h"

#include "ground/ports.h"
#include "persist/files/file_actions.h"
#include "persist/files/wfiledata.h"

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

void ViewerUi::memoryLoad() {
    File_Actions::MemoryLoad();
}

void ViewerUi::showSaveDialog(const SaveParts& parts) {
    MemoryFile::Parts p;
    p.stk = parts.stack;
    p.regs = parts.regs;
    p.prgm = parts.program;
    p.pref = parts.prefs;
    p.mtx = parts.matrices;
    WFileData::showWith(p);
}

ViewerUi& viewerUi() {
    return *current;
}

void setViewerUi(ViewerUi* ui) {
    // Null falls back to the static default, so viewerUi() can dereference without a check.
    current = ui ? ui : &defaultUi;
}

} // namespace Panels
