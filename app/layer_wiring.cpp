/*
 * Joins the shell to the layers around it by filling two shared tables of callbacks, the shell's
 * links and the settings hooks, and by handing the memory viewer its way back to the key field.
 * The callbacks capture nothing and look up the face, panel or window they act on at the moment of
 * the call, so filling the tables builds none of these.
 */
#include "app/layer_wiring.h"

#include "app/key_input_field.h"
#include "app/layer_links.h"
#include "app/main_window.h"
#include "face/calc_container.h"
#include "functions/step_table.h"
#include "ground/globals.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "panels/viewer_ui.h"
#include "persist/files/file_actions.h"
#include "persist/files/wfiledata.h"
#include "settings/settings_hooks.h"

namespace LayerWiring {

namespace {

CalcContainer* face() {
    return CalcContainer::getInstance();
}

void focusKeyField() {
    // Before the main window is built and after it is destroyed there is no instance, and the
    // request is dropped.
    if (MainWindow* w = MainWindow::instance()) w->efKeyInput()->setFocus();
}

// What the memory viewer asks of the application: the key field it gives the focus back to.
class ViewerLinks : public Panels::ViewerUi {
  public:
    // The qualified name is needed: a plain focusKeyField() would find this member first and call
    // itself without end.
    void focusKeyField() override { LayerWiring::focusKeyField(); }
};

void wirePanels() {
    // Static because its address is handed out below and must stay valid after this function
    // returns.
    static ViewerLinks viewerLinks;
    Panels::setViewerUi(&viewerLinks);
}

void wireSettings() {
    SettingsHooks& hooks = settingsHooks();
    hooks.dspNumber = [](const std::string& text) { face()->DspNumber(text); };
    hooks.updateDisplay = [] { face()->UpdateDisplay(); };
    hooks.repaintBezel = [] { face()->backFrame()->update(); };
    hooks.repaintDisplay = [] { face()->Display()->update(); };
    hooks.setKeyTooltip = [](int index, const QString& text) {
        // An index without a key widget is passed over.
        if (QWidget* key = face()->keyWidget(index)) key->setToolTip(text);
    };
    hooks.refreshKeyTooltips = [] { face()->UpdHelpTagKeyEq(); };
    hooks.updateViewer = [] { Panels::MemoryContainer::getInstance()->UpdValues(); };
    hooks.repaintViewer = [] { Panels::MemoryContainer::getInstance()->Event_Paint(); };
    hooks.repaintTape = [] { Panels::TapeContainer::getInstance()->Event_Paint(); };
}

void wirePersist(LayerLinks::Links& links) {
    links.findDataFolder = [] { File_Actions::FindDataFolder(); };
    links.readSettings = [] { File_Actions::ReadSettings(); };
    links.readMemory = [] { File_Actions::ReadMemory(); };
    links.saveAtQuit = [] {
        // The settings keep the scale the user chose: a window fitted to a smaller screen, or to a larger
        // scale factor, is fitted for this run only.
        const double shown = Global_Variables::scrScale;
        // For example, a chosen 0.5 fitted down to 0.4 is saved as 0.5, then 0.4 is put back for
        // the window still laid out at it. If the user has changed the scale since the fitting,
        // chosenScale() gives that newer scale; without a window the current one is saved.
        if (const MainWindow* w = MainWindow::instance()) Global_Variables::scrScale = w->chosenScale();
        QStringList failures = File_Actions::SaveAtQuit();
        Global_Variables::scrScale = shown;
        return failures;
    };
    links.memoryLoad = [] { File_Actions::MemoryLoad(); };
    links.openSaveSelection = [] { WFileData::showWith(MemoryFile::Parts{}); };
}

} // namespace

void wire() {
    Calculator::InitCore();
    // Taken by reference: a copy would be filled here while the shell's own links stayed empty.
    LayerLinks::Links& links = LayerLinks::links();
    links.buildTooltips = [] { face()->UpdHelpTagKeyEq(); };
    wirePanels();
    wireSettings();
    wirePersist(links);
}

} // namespace LayerWiring
