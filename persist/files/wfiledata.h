#pragma once
// The save-selection window: the user ticks which parts of the memory go into a memory file.

#include "persist/format/memory_file.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class WFileData : public QDialog {
    Q_OBJECT
  public:
    /// The open window, or a new one with all five boxes ticked. The caller sets the boxes and shows it with
    /// show(); it is application-modal and is destroyed when it closes.
    static WFileData* instance();
    /// Takes the window through instance(), sets its five boxes to `parts` and shows it; returns at once.
    static void showWith(const MemoryFile::Parts& parts);

    QLabel* lblTitle;
    QFrame* Line1;
    QCheckBox* cbStk;
    QCheckBox* cbRegs;
    QCheckBox* cbMtx;
    QFrame* Line2;
    QCheckBox* cbPrgm;
    QFrame* Line3;
    QCheckBox* cbPref;
    QFrame* Line4;
    QPushButton* buCancel;
    QPushButton* buOk;

    /// The parts the five boxes select.
    MemoryFile::Parts ticks() const;

    /// Ok: refuses an empty choice with a message; else saves the chosen parts through the save dialog and
    /// closes, unless the write failed (the window then stays open with its ticks).
    void buOk_Action();
    /// Cancel: closes the window; nothing is saved.
    void buCancel_Action();

  private:
    WFileData();
};
