#include "app/main_menu_bar.h"

#include "app/menu_commands.h"
#include "dispatch/undo_history.h"
#include "ground/globals.h"
#include "ground/settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

constexpr int kFirstDigitCount = 10;
constexpr int kLastDigitCount = 16;
constexpr int kDecimalItems = 16;
constexpr double kSmallScale = 0.25;
constexpr double kMediumScale = 0.4;
constexpr double kLargeScale = 0.5;

// An item text with its access key on the first letter; an "&" of the text itself stays a character.
QString accessText(const std::string& text) {
    return "&" + QString::fromStdString(text).replace('&', "&&");
}

// A count's item text: its access key on the last digit, so that the counts 10 to 16 each have their own.
// The decimal counts 0 to 15 cannot all have one to themselves ("1" and "11" have no other digit): the
// menu moves between the items of a shared digit, and Return chooses one.
QString countText(int n) {
    QString text = QString::number(n);
    return text.insert(text.size() - 1, u'&');
}

// The count an item stands for, read from its text without the access key's mark.
QString countOf(const QAction* item) {
    return QString(item->text()).remove(u'&');
}

bool clipboardHoldsText() {
    const QClipboard* clip = QGuiApplication::clipboard();
    return clip && !clip->text().isEmpty();
}

} // namespace

menuDigits::menuDigits(const QString& caption, QObject* parent) : QAction(caption, parent) {
    setObjectName("mFDig");
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool menuDigits::Event_Action() {
    MenuCommands::digits(countOf(this));
    return true;
}

menuDecimals::menuDecimals(const QString& caption, QObject* parent) : QAction(caption, parent) {
    setObjectName("mFDecs");
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool menuDecimals::Event_Action() {
    MenuCommands::decimals(countOf(this));
    return true;
}

MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

QMenu* MainMenuBar::addMenuNamed(const QString& name, const QString& caption) {
    QMenu* m = addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    // The enabling step runs before any of the menus opens, so what it shows is the state of that moment.
    connect(m, &QMenu::aboutToShow, this, [this] { Event_EnableMenuItems(); });
    return m;
}

QAction* MainMenuBar::addItem(QMenu* menu, const QString& name, const QString& caption,
                              const QString& shortcut, bool checkable) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(checkable);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    return a;
}

void MainMenuBar::addShortcut(QAction* item, const QString& shortcut) {
    // The item's own shortcut stays the first, the one its menu shows.
    QList<QKeySequence> all = item->shortcuts();
    all.push_back(QKeySequence(shortcut));
    item->setShortcuts(all);
}

void MainMenuBar::addSeparatorNamed(QMenu* menu, const QString& name) {
    menu->addSeparator()->setObjectName(name);
}

void MainMenuBar::Untitled0() {
    QMenu* m = addMenuNamed("MenuFile", "&File");
    addItem(m, "mFileAbout", "&About...")->setMenuRole(QAction::AboutRole);
    addSeparatorNamed(m, "mFileSep3");
    addItem(m, "mFileLoad", "&Open...", "Ctrl+o");
    addItem(m, "mFileSave", "&Save...", "Ctrl+s");
    addItem(m, "mFileExport", "&Export Program...");
    addItem(m, "mFileImport", "&Import Program...");
    addSeparatorNamed(m, "UntitledSeparator");
    addItem(m, "mFileSettings", "Se&ttings...")->setMenuRole(QAction::PreferencesRole);
    addSeparatorNamed(m, "mFileSep4");
    QAction* quit = addItem(m, "mFileQuit", "E&xit", "Ctrl+E");
    quit->setMenuRole(QAction::QuitRole);
    // The quit every desktop application has.
    addShortcut(quit, "Ctrl+Q");
}

void MainMenuBar::Untitled1() {
    QMenu* m = addMenuNamed("MenuEdit", "&Edit");
    addItem(m, "mEditUndo", "&Undo", "Ctrl+Z");
    addItem(m, "mEditRedo", "&Redo")->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    addSeparatorNamed(m, "mEditSep1");
    addItem(m, "mEditCopy", "&Copy", "Ctrl+C");
    addItem(m, "mEditPaste", "&Paste", "Ctrl+V");
    addSeparatorNamed(m, "mEditSep2");
    addItem(m, "mEditReset", "Re&set Calculator");
}

void MainMenuBar::Untitled2() {
    QMenu* m = addMenuNamed("MenuView", "&View");
    addItem(m, "mViewTape", "&Paper Tape", "Ctrl+T", true);
    addSeparatorNamed(m, "mViewSep1");
    addItem(m, "mViewMem", "&Memory Content", "Ctrl+m", true);
    addSeparatorNamed(m, "mViewSep2");
    addItem(m, "mViewSmall", "Mi&nimum Size", "Ctrl+1", true);
    addItem(m, "mViewMedium", "Me&dium Size", "Ctrl+2", true);
    addItem(m, "mViewLarge", "&Large Size", "Ctrl+3", true);
    addItem(m, "mViewFull", "Ma&ximum Size");
    addSeparatorNamed(m, "mViewSep3");
    // "+" needs Shift on most keyboards: the key it shares with "=" enlarges as well.
    addShortcut(addItem(m, "mViewPlus5", "&Increase Size", "Ctrl++"), "Ctrl+=");
    addItem(m, "mViewMinus5", "D&ecrease Size", "Ctrl+-");
}

void MainMenuBar::Untitled3() {
    // "F" is File's letter: Format takes its second one, so that Alt and a letter opens one menu only.
    QMenu* m = addMenuNamed("MenuFormat", "F&ormat");
    addItem(m, "mFormatFix", "&FIX", {}, true);
    addItem(m, "mFormatSCI", "&SCI", {}, true);
    addItem(m, "mFormatENG", "&ENG", {}, true);
    addItem(m, "mFormatAll", "&ALL", {}, true);
    addSeparatorNamed(m, "UntitledSeparator0");
    QMenu* digits = m->addMenu(QString::fromUtf8("N\u00BA of &Digits"));
    digits->setObjectName("mFormatDigits");
    digits->menuAction()->setObjectName("mFormatDigits");
    QMenu* decimals = m->addMenu(QString::fromUtf8("N\u00BA of De&cimals"));
    decimals->setObjectName("mFormatDecimals");
    decimals->menuAction()->setObjectName("mFormatDecimals");
    for (int n = kFirstDigitCount; n <= kLastDigitCount; ++n) {
        auto* a = new menuDigits(countText(n), digits);
        digits->addAction(a);
        digits_.push_back(a);
    }
    for (int n = 0; n < kDecimalItems; ++n) {
        auto* a = new menuDecimals(countText(n), decimals);
        decimals->addAction(a);
        decimals_.push_back(a);
    }
}

QAction* MainMenuBar::item(const QString& name) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

QMenu* MainMenuBar::menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

QList<QAction*> MainMenuBar::commandItems() const {
    QList<QAction*> out;
    for (QAction* a : findChildren<QAction*>())
        if (!a->isSeparator() && !a->menu()) out.push_back(a);
    return out;
}

void MainMenuBar::Event_EnableMenuItems() {
    namespace GV = Global_Variables;
    namespace S = Settings_Vars;
    const bool on = !GV::bOFF;
    auto set = [this](const char* name, bool enabled) {
        if (QAction* a = item(name)) a->setEnabled(enabled);
    };
    auto check = [this](const char* name, bool checked) {
        if (QAction* a = item(name)) a->setChecked(checked);
    };
    set("mFileAbout", true);
    set("mFileSettings", on);
    set("mFileSave", on);
    set("mFileLoad", on);
    set("mFileExport", on);
    set("mFileImport", on);
    set("mFileQuit", true);
    // Undo and Redo name the action they take back; neither acts while a program runs or SOLVE is busy.
    set("mEditUndo", on && UndoHistory::canUndo());
    set("mEditRedo", on && UndoHistory::canRedo());
    if (QAction* a = item("mEditUndo")) a->setText(accessText(UndoHistory::undoText()));
    if (QAction* a = item("mEditRedo")) a->setText(accessText(UndoHistory::redoText()));
    set("mEditCopy", on);
    // The clipboard is asked only while the calculator is on.
    set("mEditPaste", on && clipboardHoldsText());
    set("mEditReset", true);
    for (const char* name : {"mViewTape", "mViewMem", "mViewSmall", "mViewMedium", "mViewLarge", "mViewFull",
                             "mViewPlus5", "mViewMinus5"})
        set(name, true);
    check("mViewTape", GV::bWinTape);
    check("mViewMem", GV::bWinMem);
    // Exact comparisons: a scale reached by steps of 0.05 may lie a hair off the fixed sizes.
    check("mViewSmall", GV::scrScale == kSmallScale);
    check("mViewMedium", GV::scrScale == kMediumScale);
    check("mViewLarge", GV::scrScale == kLargeScale);
    const QString mode = QString::fromStdString(S::fixMode);
    const std::pair<const char*, const char*> formats[] = {
        {"mFormatAll", "ALL"}, {"mFormatENG", "ENG"}, {"mFormatFix", "FIX"}, {"mFormatSCI", "SCI"}};
    for (const auto& [name, text] : formats) {
        set(name, true);
        check(name, mode.compare(QLatin1String(text), Qt::CaseInsensitive) == 0);
    }
    set("mFormatDigits", true);
    for (size_t i = 0; i < digits_.size(); ++i) {
        digits_[i]->setEnabled(true);
        digits_[i]->setChecked(S::nDigits == int64_t(i) + kFirstDigitCount);
    }
    for (size_t j = 0; j < decimals_.size(); ++j) {
        decimals_[j]->setEnabled(int64_t(j) < S::nDigits);
        decimals_[j]->setChecked(int64_t(j) == S::nDecs);
    }
}
