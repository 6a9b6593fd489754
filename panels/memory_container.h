#pragma once
// The memory viewer below the face: the program, the stack, I, the flags and either the storage registers or
// one matrix, refreshed after every key, and edited through the lists' context menus and the flag boxes.

#include "panels/cell_list.h"
#include "panels/elided_field.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Panels {

class FilledRect;

class MemoryContainer : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDesignWidth = 850;
    static constexpr int kDesignHeight = 300;
    static constexpr int kStackRows = 5;
    static constexpr int kIndexRow = 100; // the "[ I ]" row of the register view

    /// The viewer with its controls at their design places, hidden, not yet opened.
    explicit MemoryContainer(QWidget* parent = nullptr);

    /// The one viewer of the application, created on first use.
    static MemoryContainer* getInstance();
    /// The viewer if it has been created, without creating it.
    static MemoryContainer* existing();
    /// Called each time getInstance() has created the viewer: the application embeds it in its window.
    static void setWhenCreated(std::function<void()> hook);

    /// The opening, once when the main window embeds the panel: makes the program rows, starts on the
    /// register view and fills every list.
    void Event_Open();
    /// The closing at quit; the viewer stores nothing.
    void Event_Close();
    /// Repaints the lists and gives the index field the current display colour (after a brightness change).
    void Event_Paint();
    /// Makes every list, the index field and the flag boxes agree with the calculator state (the host's
    /// refreshViewer and the settings window's number-format lists call it).
    void UpdValues();
    /// Places every control for the panel's current width (at least 600; the main window calls it).
    void UpdLayout();
    /// The key-code text of a program line (line 0 for a line outside program memory).
    QString PrgmDisplay(int line) const;

    /// A flag box changed: writes the flag when it differs; flags 8 and 9 redraw the face.
    void cbFlag_Action(int index);
    /// The six view selector buttons: 0 the registers, 1 to 5 the matrices A to E.
    void selectView(int view);
    /// The lists' click handlers (row and column of the pressed cell, and the button); each always handles
    /// the click. A right-click always opens the row's menu, also on the row already selected, where another
    /// click only deselects it (or, on the current program line, does nothing).
    bool lbStk_CellClick(int row, int column, Qt::MouseButton button = Qt::LeftButton);
    bool lbReg_CellClick(int row, int column, Qt::MouseButton button = Qt::LeftButton);
    bool lbPrg_CellClick(int row, int column, Qt::MouseButton button = Qt::LeftButton);

    /// The selected rows of the stack and register lists (−1 for none).
    int stackSelection() const { return stkSel_; }
    int registerSelection() const { return regSel_; }

    /// The controls, by their names.
    CellList* lbStk() const { return lbStk_; }
    CellList* lbReg() const { return lbReg_; }
    CellList* lbPrg() const { return lbPrg_; }
    QCheckBox* cbFlag(int index) const { return cbFlag_[static_cast<size_t>(index)]; }
    QPushButton* beReg() const { return selector_[0]; }
    /// The matrix selector of letter 'A' to 'E'.
    QPushButton* beMatrix(char letter) const { return selector_[static_cast<size_t>(letter - 'A' + 1)]; }
    ElidedField* tfIdx() const { return tfIdx_; }
    QLabel* stxIdx() const { return stxIdx_; }
    QLabel* stxPrgMem() const { return stxPrgMem_; }
    QLabel* stxStack() const { return stxStack_; }
    FilledRect* bckPrg() const { return bckPrg_; }
    FilledRect* bckStkFin() const { return bckStkFin_; }
    FilledRect* bckReg() const { return bckReg_; }

  signals:
    /// The check mark of View > Memory Content: set by the opening, removed by the closing.
    void viewMemChecked(bool checked);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void createControls();
    void fillStack();
    void fillProgram();
    void fillRegisters();
    /// The view the selector buttons choose: 0 the registers, 1 to 5 a matrix, -1 none.
    int shownView() const;
    void keepCurrentLineInView();
    void showDisplayColour();
    void colourMatrixButtons();
    void showPressedView();
    void endItem();
    void clearRegisterSelection();
    CellLook selectableLook(int row, int selected) const;

    TextTableModel* stkModel_;
    TextTableModel* regModel_;
    TextTableModel* prgModel_;
    FilledRect* bckReg_ = nullptr;
    FilledRect* bckStkFin_ = nullptr;
    FilledRect* bckPrg_ = nullptr;
    std::array<QPushButton*, 6> selector_{}; // beReg, beA .. beE
    std::array<QCheckBox*, 10> cbFlag_{};
    QLabel* stxIdx_ = nullptr;
    ElidedField* tfIdx_ = nullptr;
    CellList* lbReg_ = nullptr;
    CellList* lbPrg_ = nullptr;
    QLabel* stxPrgMem_ = nullptr;
    QLabel* stxStack_ = nullptr;
    CellList* lbStk_ = nullptr;
    int stkSel_ = -1;
    int regSel_ = -1;
    int regView_ = -2; // the view the register list was last filled for; none before the first fill
    bool opened_ = false;
    // The step code each program row was last written from: a row is rewritten only when its line changed.
    std::vector<std::optional<std::string>> prgShown_;
};

} // namespace Panels
