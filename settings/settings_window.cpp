#include "settings/settings_window.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "settings/key_equiv_container.h"
#include "settings/key_grid.h"
#include "settings/settings_hooks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>

namespace S = Settings_Vars;
namespace GV = Global_Variables;

namespace {

constexpr int kWidth = 640, kHeight = 690;
constexpr QRect kEditorRect{20, 340, KeyEquivContainer::kWidth, KeyEquivContainer::kHeight};
const QColor kEditorBackground(70, 70, 70);
constexpr QRect kCloseRect{470, 650, 80, 20};
constexpr QRect kDefaultsRect{90, 650, 80, 20};
constexpr int kCloseTab = 3, kDefaultsTab = 4;

// Sound numbers of the previews: the key-release click and an effect sound.
constexpr int64_t kClickSound = 1;
constexpr int64_t kEffectSound = 4;

// The rows that stand for numbers: decimals from 0, digits from 10, volumes in tens, brightness from 1.
constexpr int kFirstDigits = 10;
constexpr int kVolumeStep = 10;
constexpr int kFirstBrightness = 1;

QStringList numberRows(int first, int count) {
    QStringList rows;
    for (int n = first; n < first + count; ++n)
        rows << QString::number(n);
    return rows;
}

const QStringList kOnOff{"ON", "OFF"};

void speakIfOn(const std::string& text) {
    if (S::bSpeak) Ports::host().speak(text);
}

// The row of a value, or no row (-1) when the list has none for it.
int rowOrNone(int64_t row, int rowCount) {
    return row >= 0 && row < rowCount ? int(row) : -1;
}

void selectRow(QComboBox* list, int64_t row) {
    list->setCurrentIndex(rowOrNone(row, list->count()));
}

// The editor's group holds the focus when the window opens, so that no key field has it: the first key
// typed would otherwise reassign that field's calculator key. Neither a click nor the Tab key gives it the
// focus, so a click on the keyboard picture leaves the focus in the field last pressed, and the group does
// not pass the focus on to its first field as a group box would.
class FocusHoldingGroupBox : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void focusInEvent(QFocusEvent* e) override { QWidget::focusInEvent(e); }
};

} // namespace

struct SettingsWindow::GroupSpec {
    QGroupBox* SettingsWindow::*member;
    const char* name;
    const char* caption;
    QRect rect;
    int tab;
};

struct SettingsWindow::ListSpec {
    QGroupBox* SettingsWindow::*group;
    QComboBox* SettingsWindow::*list;
    const char* listName;
    QRect listRect;
    int listTab;
    QStringList rows;
    int storedRow;
    const char* listTip;
    QLabel* SettingsWindow::*label;
    const char* labelName;
    QRect labelRect;
    int labelTab;
    const char* labelText;
    const char* labelTip;
    void (SettingsWindow::*change)(int);
};

const std::vector<SettingsWindow::GroupSpec>& SettingsWindow::groupSpecs() {
    static const std::vector<GroupSpec> groups{
        {&SettingsWindow::gKeyboard_, "gKeyboard", "Keyboard Shortcuts", {10, 310, 620, 330}, 8},
        {&SettingsWindow::gNumbers_, "gNumbers", "Numbers", {20, 5, 290, 130}, 0},
        {&SettingsWindow::gSounds_, "gSounds", "Sounds", {330, 5, 290, 130}, 1},
        {&SettingsWindow::gBehavior_, "gBehavior", "Behavior", {20, 210, 600, 80}, 2},
        {&SettingsWindow::gInterface_, "gInterface", "Interface", {20, 145, 600, 55}, 11},
    };
    return groups;
}

// Every rectangle is in window coordinates; a control is placed inside its group box.
const std::vector<SettingsWindow::ListSpec>& SettingsWindow::listSpecs() {
    using W = SettingsWindow;
    static const std::vector<ListSpec> lists{
        {&W::gNumbers_,
         &W::ppNumFormat_,
         "ppNumFormat",
         {190, 30, 80, 20},
         1,
         {"FIX", "SCI", "ENG", "ALL"},
         0,
         "Select the display number format",
         &W::lblNumFormat_,
         "lblNumFormat",
         {30, 30, 150, 20},
         2,
         "Number Format",
         nullptr,
         &W::ppNumFormat_Change},
        {&W::gNumbers_,
         &W::ppNdecs_,
         "ppNdecs",
         {190, 55, 80, 20},
         3,
         numberRows(0, 16),
         4,
         "Select the number of decimals to show",
         &W::lblNdecs_,
         "lblNdecs",
         {30, 55, 150, 20},
         4,
         "Number of Decimals",
         nullptr,
         &W::ppNdecs_Change},
        {&W::gNumbers_,
         &W::ppDecSep_,
         "ppDecSep",
         {190, 80, 80, 20},
         6,
         {"Dot", "Comma"},
         0,
         "Select comma or period for decimal separation",
         &W::lblDecSep_,
         "lblDecSep",
         {30, 80, 150, 20},
         5,
         "Decimal Separator",
         nullptr,
         &W::ppDecSep_Change},
        {&W::gNumbers_,
         &W::ppNdigits_,
         "ppNdigits",
         {190, 105, 80, 20},
         8,
         numberRows(kFirstDigits, 7),
         0,
         "Select the number of digits to show in the display",
         &W::lblNdigits_,
         "lblNdigits",
         {30, 105, 150, 20},
         7,
         "Number of Digits",
         nullptr,
         &W::ppNdigits_Change},
        {&W::gSounds_,
         &W::ppClkSound_,
         "ppClkSound",
         {500, 30, 80, 20},
         0,
         kOnOff,
         0,
         "Enable Key click feedback sound",
         &W::lblClkSound_,
         "lblClkSound",
         {340, 30, 150, 20},
         1,
         "Click Sound",
         "Key click feedback sound ON or OFF",
         &W::ppClkSound_Change},
        {&W::gSounds_,
         &W::ppClkVol_,
         "ppClkVol",
         {500, 55, 80, 20},
         2,
         numberRows(0, 11),
         10,
         "Set the Key click volume",
         &W::lblClkVol_,
         "lblClkVol",
         {340, 55, 150, 20},
         3,
         "Click Volume",
         nullptr,
         &W::ppClkVol_Change},
        {&W::gSounds_,
         &W::ppEffSound_,
         "ppEffSound",
         {500, 80, 80, 20},
         5,
         kOnOff,
         0,
         "Enable other feedback sound",
         &W::lblEffSound_,
         "lblEffSound",
         {340, 80, 150, 20},
         4,
         "Sound Effects",
         nullptr,
         &W::ppEffSound_Change},
        {&W::gSounds_,
         &W::ppEffVol_,
         "ppEffVol",
         {500, 105, 80, 20},
         7,
         numberRows(0, 11),
         10,
         "Set other sound effects volume",
         &W::lblEffVol_,
         "lblEffVol",
         {340, 105, 150, 20},
         6,
         "Effects Volume",
         nullptr,
         &W::ppEffVol_Change},
        {&W::gBehavior_,
         &W::ppInsPrgm_,
         "ppInsPrgm",
         {160, 235, 110, 20},
         11,
         {"Insert", "Replace"},
         0,
         "Behavior for entering new key codes In PRGM mode.",
         &W::lblInsPrgm_,
         "lblInsPrgm",
         {30, 235, 130, 20},
         10,
         "Insert Program Line",
         nullptr,
         &W::ppInsPrgm_Change},
        {&W::gBehavior_,
         &W::ppExecPrgm_,
         "ppExecPrgm",
         {160, 260, 110, 20},
         15,
         {"Normal", "Fast"},
         0,
         "Select Program execution speed.",
         &W::lblPrgmExec_,
         "lblPrgmExec",
         {30, 260, 130, 20},
         14,
         "Program Execution",
         nullptr,
         &W::ppExecPrgm_Change},
        {&W::gBehavior_,
         &W::ppOnKey_,
         "ppOnKey",
         {440, 260, 140, 20},
         17,
         {"Calculator OFF", "Quit Application"},
         0,
         "Select ON key behavior",
         &W::lblOPT_,
         "lblOPT",
         {310, 260, 130, 20},
         16,
         "ON Key Function ",
         nullptr,
         &W::ppOnKey_Change},
        {&W::gBehavior_,
         &W::ppSpoken_,
         "ppSpoken",
         {500, 235, 80, 20},
         18,
         kOnOff,
         0,
         "Enable key function spoken feedback",
         &W::lblSpoken_,
         "lblSpoken",
         {310, 235, 150, 20},
         19,
         "Spoken Feedback",
         nullptr,
         &W::ppSpoken_Change},
        {&W::gInterface_,
         &W::ppDspBrght_,
         "ppDspBrght",
         {190, 170, 80, 20},
         0,
         numberRows(kFirstBrightness, 9),
         8,
         "Set the display brightness",
         &W::lblDspBrght_,
         "lblDspBrght",
         {30, 170, 150, 20},
         1,
         "Display Brightness",
         nullptr,
         &W::ppDspBrght_Change},
        {&W::gInterface_,
         &W::ppHighLight_,
         "ppHighLight",
         {500, 170, 80, 20},
         2,
         kOnOff,
         0,
         "Enable \"f\" and \"g\" functions highlight",
         &W::lblHighLight_,
         "lblHighLight",
         {340, 170, 150, 20},
         3,
         "Highlight 'f' and 'g'",
         nullptr,
         &W::ppHighLight_Change},
    };
    return lists;
}

SettingsWindow* SettingsWindow::instance() {
    static QPointer<SettingsWindow> current;
    if (!current) {
        current = new SettingsWindow;
        current->kbdEquiv_->Event_Open();
        current->Event_Open();
    }
    return current;
}

void SettingsWindow::Show() {
    show();
    raise();
    activateWindow();
}

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Calculator Settings");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    createControls();
    setTabOrder();
}

void SettingsWindow::createControls() {
    for (const GroupSpec& g : groupSpecs()) {
        auto* box = g.member == &SettingsWindow::gKeyboard_ ? new FocusHoldingGroupBox(g.caption, this)
                                                            : new QGroupBox(g.caption, this);
        box->setObjectName(g.name);
        box->setGeometry(g.rect);
        this->*g.member = box;
    }
    kbdEquiv_ = new KeyEquivContainer(gKeyboard_);
    kbdEquiv_->setObjectName("kbdEquiv");
    kbdEquiv_->move(kEditorRect.topLeft() - gKeyboard_->pos());
    kbdEquiv_->setAutoFillBackground(true);
    QPalette editorPalette = kbdEquiv_->palette();
    editorPalette.setColor(QPalette::Window, kEditorBackground);
    kbdEquiv_->setPalette(editorPalette);

    // Each list is bound to its handler only after its stored row is set, so building changes no setting.
    for (const ListSpec& l : listSpecs()) {
        QGroupBox* box = this->*l.group;
        auto* label = new QLabel(l.labelText, box);
        label->setObjectName(l.labelName);
        label->setGeometry(l.labelRect.translated(-box->pos()));
        if (l.labelTip) label->setToolTip(l.labelTip);
        this->*l.label = label;

        auto* list = new QComboBox(box);
        list->setObjectName(l.listName);
        list->setGeometry(l.listRect.translated(-box->pos()));
        list->addItems(l.rows);
        list->setCurrentIndex(l.storedRow);
        list->setToolTip(l.listTip);
        this->*l.list = list;
        // A list left without a row (a stored value it has no row for) writes nothing back.
        connect(list, &QComboBox::currentIndexChanged, this, [this, change = l.change](int row) {
            if (row >= 0) (this->*change)(row);
        });
    }

    buOk_ = new QPushButton("Close", this);
    buOk_->setObjectName("buOk");
    buOk_->setGeometry(kCloseRect);
    buOk_->setToolTip("Close the settings window");
    buOk_->setDefault(true);
    connect(buOk_, &QPushButton::clicked, this, &SettingsWindow::buOk_Action);

    // Escape closes the window through the dialog's own rejection; it never presses Defaults, which would
    // wipe every setting and the keyboard table on one stray key.
    buDefault_ = new QPushButton("Defaults", this);
    buDefault_->setObjectName("buDefault");
    buDefault_->setGeometry(kDefaultsRect);
    buDefault_->setToolTip("Set default factory settings");
    buDefault_->setAutoDefault(false);
    connect(buDefault_, &QPushButton::clicked, this, &SettingsWindow::buDefault_Action);
}

void SettingsWindow::setTabOrder() {
    // The window's own children in their tab order, each group's controls in theirs inside it.
    struct Stop {
        int tab;
        std::vector<QWidget*> widgets;
    };
    std::vector<Stop> stops{{kCloseTab, {buOk_}}, {kDefaultsTab, {buDefault_}}};
    for (const GroupSpec& g : groupSpecs()) {
        QGroupBox* box = this->*g.member;
        std::vector<std::pair<int, QWidget*>> inside;
        for (const ListSpec& l : listSpecs()) {
            if (this->*l.group != box) continue;
            inside.emplace_back(l.listTab, this->*l.list);
            inside.emplace_back(l.labelTab, this->*l.label);
        }
        std::stable_sort(inside.begin(), inside.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Stop stop{g.tab, {box}};
        for (const auto& [tab, w] : inside)
            stop.widgets.push_back(w);
        if (box == gKeyboard_)
            for (QWidget* w : kbdEquiv_->tabChain())
                stop.widgets.push_back(w);
        stops.push_back(std::move(stop));
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.tab < b.tab; });
    QWidget* previous = nullptr;
    for (const Stop& s : stops)
        for (QWidget* w : s.widgets) {
            // The editor's group stays in the chain although it takes no focus of its own, so that Tab from
            // it, where the focus is when the window opens, reaches the first key field.
            if (w->focusPolicy() == Qt::NoFocus && w != gKeyboard_) continue;
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }
}

void SettingsWindow::Event_Open() {
    UpdItems();
}

void SettingsWindow::UpdItems() {
    selectRow(ppClkSound_, S::bClickSnd ? 0 : 1);
    selectRow(ppClkVol_, int64_t(std::trunc(double(S::iClickVol) / kVolumeStep)));
    selectRow(ppEffSound_, S::bEffSnd ? 0 : 1);
    selectRow(ppEffVol_, int64_t(std::trunc(double(S::iEffVol) / kVolumeStep)));
    selectRow(ppSpoken_, S::bSpeak ? 0 : 1);
    const int format = ppNumFormat_->findText(QString::fromStdString(S::fixMode),
                                              Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (format < 0) S::fixMode = "FIX";
    selectRow(ppNumFormat_, std::max(format, 0));
    selectRow(ppNdecs_, S::nDecs);
    selectRow(ppDecSep_, S::decSep == "." ? 0 : 1);
    selectRow(ppNdigits_, S::nDigits - kFirstDigits);
    selectRow(ppDspBrght_, S::iDspBrth - kFirstBrightness);
    selectRow(ppHighLight_, S::bHilight ? 0 : 1);
    selectRow(ppInsPrgm_, S::bPrgIns ? 0 : 1);
    selectRow(ppExecPrgm_, S::bFast ? 1 : 0);
    selectRow(ppOnKey_, S::bOnKeyQuit ? 1 : 0);
    kbdEquiv_->BuildCurrentEquiv();
}

// The display string after a change of number format: the program line in program mode (the format does
// not show there), X otherwise; then the face and, while it is shown, the memory viewer.
void SettingsWindow::redrawNumbers(bool wholeFace) {
    if (Calculator::bPrgMode)
        Calculator::DisplayPrg();
    else
        Calculator::DisplayX();
    const SettingsHooks& h = settingsHooks();
    if (wholeFace)
        callHook(h.updateDisplay);
    else
        callHook(h.dspNumber, Calculator::dspLine);
    if (GV::bWinMem) callHook(h.updateViewer);
}

void SettingsWindow::ppNumFormat_Change(int row) {
    S::fixMode = ppNumFormat_->itemText(row).toStdString();
    speakIfOn("Display format set to " + S::fixMode);
    redrawNumbers(false);
}

void SettingsWindow::ppNdecs_Change(int row) {
    S::nDecs = row;
    speakIfOn("Number of decimals set to " + std::to_string(S::nDecs));
    redrawNumbers(true);
}

void SettingsWindow::ppDecSep_Change(int row) {
    S::decSep = row == 0 ? "." : ",";
    S::thSep = S::decSep == "." ? "," : ".";
    redrawNumbers(true);
}

void SettingsWindow::ppNdigits_Change(int row) {
    S::nDigits = row + kFirstDigits;
    speakIfOn("Number of digits set to " + std::to_string(S::nDigits));
    callHook(settingsHooks().repaintBezel);
    redrawNumbers(false);
}

void SettingsWindow::ppClkSound_Change(int row) {
    S::bClickSnd = row == 0;
    Global_Methods::PlaySound(kClickSound);
}

void SettingsWindow::ppClkVol_Change(int row) {
    S::iClickVol = int64_t(row) * kVolumeStep;
    Global_Methods::PlaySound(kClickSound);
}

void SettingsWindow::ppEffSound_Change(int row) {
    S::bEffSnd = row == 0;
    Global_Methods::PlaySound(kEffectSound);
}

void SettingsWindow::ppEffVol_Change(int row) {
    S::iEffVol = int64_t(row) * kVolumeStep;
    Global_Methods::PlaySound(kEffectSound);
}

void SettingsWindow::ppInsPrgm_Change(int row) {
    S::bPrgIns = row == 0;
    // The confirmation names the mode chosen, so that a user who relies on speech hears the truth.
    speakIfOn(S::bPrgIns ? "Program Insert line mode" : "Program Replace line mode");
}

void SettingsWindow::ppExecPrgm_Change(int row) {
    S::bFast = row == 1;
    speakIfOn(S::bFast ? "Program execution speed set to fast" : "Program execution speed set to normal");
}

void SettingsWindow::ppOnKey_Change(int row) {
    S::bOnKeyQuit = row == 1;
}

void SettingsWindow::ppSpoken_Change(int row) {
    S::bSpeak = row == 0;
    if (S::bSpeak) speakIfOn("Spoken Feedback Enabled");
}

void SettingsWindow::ppDspBrght_Change(int row) {
    S::iDspBrth = row + kFirstBrightness;
    Gui_Vars::colorDsp = Gui_Vars::DisplayColor(S::iDspBrth);
    const SettingsHooks& h = settingsHooks();
    callHook(h.repaintBezel);
    callHook(h.repaintDisplay);
    if (GV::bWinMem) callHook(h.repaintViewer);
    if (GV::bWinTape) callHook(h.repaintTape);
}

void SettingsWindow::ppHighLight_Change(int row) {
    S::bHilight = row == 0;
}

void SettingsWindow::buOk_Action() {
    close();
}

void SettingsWindow::buDefault_Action() {
    // The window's layout is the user's arrangement on the screen, not a calculator setting: the panels
    // that are shown stay shown and keep following the calculator, and the View menu and the settings file
    // go on saying so.
    const bool tapeShown = GV::bWinTape, viewerShown = GV::bWinMem;
    const double scale = GV::scrScale;
    S::InitSettings();
    GV::bWinTape = tapeShown;
    GV::bWinMem = viewerShown;
    GV::scrScale = scale;
    UpdItems();
    // The face keys' tooltips name the keys of the table in force: the restored table replaces every one.
    const SettingsHooks& h = settingsHooks();
    for (int i = 0; i < KeyGrid::kKeys; ++i)
        callHook(h.setKeyTooltip, i, QString());
    callHook(h.refreshKeyTooltips);
}
