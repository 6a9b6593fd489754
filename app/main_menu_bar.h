#pragma once
// The application's menu bar: File, Edit, View and Format with every item's name, caption, shortcut and
// kind, the digits and decimals sub-menus, and the enabling step that sets each item's enabling and check
// mark from the calculator's state before a menu opens or a shortcut acts.

#include <QAction>
#include <QMenuBar>

#include <vector>

class QMenu;

/// An item of the "Nº of Digits" sub-menu: its choice sets the digit count read from its own caption.
class menuDigits : public QAction {
  public:
    /// A digit item with its caption ("10" to "16").
    menuDigits(const QString& caption, QObject* parent);
    /// The item's own command (the digit count of its caption); returns true.
    bool Event_Action();
};

/// An item of the "Nº of Decimals" sub-menu: its choice sets the decimals read from its own caption.
class menuDecimals : public QAction {
  public:
    /// A decimal item with its caption ("0" to "15").
    menuDecimals(const QString& caption, QObject* parent);
    /// The item's own command (the decimals of its caption); returns true.
    bool Event_Action();
};

class MainMenuBar : public QMenuBar {
  public:
    /// Builds the four menus and their items (the menu bar has no parent until a window takes it).
    MainMenuBar();

    /// The menu or item of that name anywhere in the tree (the first of a shared name), or nullptr.
    QAction* item(const QString& name) const;
    /// The menu of that name (MenuFile, MenuEdit, MenuView, MenuFormat), or nullptr.
    QMenu* menu(const QString& name) const;
    /// The seven digit items and the sixteen decimal items, top to bottom.
    const std::vector<menuDigits*>& digitItems() const { return digits_; }
    const std::vector<menuDecimals*>& decimalItems() const { return decimals_; }
    /// Every item that carries a command or a shortcut, for the window that makes their shortcuts work.
    QList<QAction*> commandItems() const;

    /// Sets every item's enabling and check mark from the calculator's state.
    void Event_EnableMenuItems();

  private:
    QMenu* addMenuNamed(const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut = {},
                     bool checkable = false);
    /// A further shortcut of an item, after the one it was created with.
    static void addShortcut(QAction* item, const QString& shortcut);
    void addSeparatorNamed(QMenu* menu, const QString& name);
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    std::vector<menuDigits*> digits_;
    std::vector<menuDecimals*> decimals_;
};
