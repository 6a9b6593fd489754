#pragma once
// The settings window: fourteen pop-up lists in four groups, each changing its setting the moment a row is
// chosen, the keyboard-equivalent editor, and the buttons "Defaults" and "Close". There is no apply step;
// what is chosen stays in force and is saved at quit.

#include <QDialog>

#include <vector>

class KeyEquivContainer;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class SettingsWindow : public QDialog {
    Q_OBJECT
  public:
    /// The open settings window, unchanged, or a new one, built hidden and opened on the settings in force.
    /// Callers show it with Show(); it is discarded when it closes.
    static SettingsWindow* instance();
    /// Shows the window, modal to the rest of the application; returns at once.
    void Show();

    /// Builds the window with every list on its stored row and changes no setting; the opening step is
    /// instance()'s.
    explicit SettingsWindow(QWidget* parent = nullptr);

    /// The opening step: selects every list's row from the settings in force and refills the editor.
    void Event_Open();
    /// Selects in every list the row of the setting in force (each change runs that list's handler), then
    /// refills the editor from the keyboard-equivalent table.
    void UpdItems();

    /// The window's controls, by name.
    QGroupBox* gKeyboard() const { return gKeyboard_; }
    KeyEquivContainer* kbdEquiv() const { return kbdEquiv_; }
    QGroupBox* gNumbers() const { return gNumbers_; }
    QComboBox* ppNumFormat() const { return ppNumFormat_; }
    QLabel* lblNumFormat() const { return lblNumFormat_; }
    QComboBox* ppNdecs() const { return ppNdecs_; }
    QLabel* lblNdecs() const { return lblNdecs_; }
    QLabel* lblDecSep() const { return lblDecSep_; }
    QComboBox* ppDecSep() const { return ppDecSep_; }
    QLabel* lblNdigits() const { return lblNdigits_; }
    QComboBox* ppNdigits() const { return ppNdigits_; }
    QGroupBox* gSounds() const { return gSounds_; }
    QComboBox* ppClkSound() const { return ppClkSound_; }
    QLabel* lblClkSound() const { return lblClkSound_; }
    QComboBox* ppClkVol() const { return ppClkVol_; }
    QLabel* lblClkVol() const { return lblClkVol_; }
    QLabel* lblEffSound() const { return lblEffSound_; }
    QComboBox* ppEffSound() const { return ppEffSound_; }
    QLabel* lblEffVol() const { return lblEffVol_; }
    QComboBox* ppEffVol() const { return ppEffVol_; }
    QGroupBox* gBehavior() const { return gBehavior_; }
    QLabel* lblInsPrgm() const { return lblInsPrgm_; }
    QComboBox* ppInsPrgm() const { return ppInsPrgm_; }
    QLabel* lblPrgmExec() const { return lblPrgmExec_; }
    QComboBox* ppExecPrgm() const { return ppExecPrgm_; }
    QLabel* lblOPT() const { return lblOPT_; }
    QComboBox* ppOnKey() const { return ppOnKey_; }
    QComboBox* ppSpoken() const { return ppSpoken_; }
    QLabel* lblSpoken() const { return lblSpoken_; }
    QPushButton* buOk() const { return buOk_; }
    QPushButton* buDefault() const { return buDefault_; }
    QGroupBox* gInterface() const { return gInterface_; }
    QComboBox* ppDspBrght() const { return ppDspBrght_; }
    QLabel* lblDspBrght() const { return lblDspBrght_; }
    QComboBox* ppHighLight() const { return ppHighLight_; }
    QLabel* lblHighLight() const { return lblHighLight_; }

    /// The change handlers of the lists, run with the newly selected row (0 and up): each writes the row's
    /// value into its setting, then plays its preview sound, speaks its confirmation while speech is on and
    /// redraws what shows the setting.
    void ppNumFormat_Change(int row);
    void ppNdecs_Change(int row);
    void ppDecSep_Change(int row);
    void ppNdigits_Change(int row);
    void ppClkSound_Change(int row);
    void ppClkVol_Change(int row);
    void ppEffSound_Change(int row);
    void ppEffVol_Change(int row);
    void ppInsPrgm_Change(int row);
    void ppExecPrgm_Change(int row);
    void ppOnKey_Change(int row);
    void ppSpoken_Change(int row);
    void ppDspBrght_Change(int row);
    void ppHighLight_Change(int row);

    /// "Close": closes the window.
    void buOk_Action();
    /// "Defaults": restores the factory settings (trace mode stays) and shows them.
    void buDefault_Action();

  private:
    struct GroupSpec;
    struct ListSpec;
    static const std::vector<GroupSpec>& groupSpecs();
    static const std::vector<ListSpec>& listSpecs();

    void createControls();
    void setTabOrder();
    void redrawNumbers(bool wholeFace);

    QGroupBox* gKeyboard_ = nullptr;
    KeyEquivContainer* kbdEquiv_ = nullptr;
    QGroupBox* gNumbers_ = nullptr;
    QComboBox* ppNumFormat_ = nullptr;
    QLabel* lblNumFormat_ = nullptr;
    QComboBox* ppNdecs_ = nullptr;
    QLabel* lblNdecs_ = nullptr;
    QLabel* lblDecSep_ = nullptr;
    QComboBox* ppDecSep_ = nullptr;
    QLabel* lblNdigits_ = nullptr;
    QComboBox* ppNdigits_ = nullptr;
    QGroupBox* gSounds_ = nullptr;
    QComboBox* ppClkSound_ = nullptr;
    QLabel* lblClkSound_ = nullptr;
    QComboBox* ppClkVol_ = nullptr;
    QLabel* lblClkVol_ = nullptr;
    QLabel* lblEffSound_ = nullptr;
    QComboBox* ppEffSound_ = nullptr;
    QLabel* lblEffVol_ = nullptr;
    QComboBox* ppEffVol_ = nullptr;
    QGroupBox* gBehavior_ = nullptr;
    QLabel* lblInsPrgm_ = nullptr;
    QComboBox* ppInsPrgm_ = nullptr;
    QLabel* lblPrgmExec_ = nullptr;
    QComboBox* ppExecPrgm_ = nullptr;
    QLabel* lblOPT_ = nullptr;
    QComboBox* ppOnKey_ = nullptr;
    QComboBox* ppSpoken_ = nullptr;
    QLabel* lblSpoken_ = nullptr;
    QPushButton* buOk_ = nullptr;
    QPushButton* buDefault_ = nullptr;
    QGroupBox* gInterface_ = nullptr;
    QComboBox* ppDspBrght_ = nullptr;
    QLabel* lblDspBrght_ = nullptr;
    QComboBox* ppHighLight_ = nullptr;
    QLabel* lblHighLight_ = nullptr;
};
