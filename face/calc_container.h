#pragma once
// The calculator's face: one panel holding the bezel with the display and the seven annunciators, the
// keyboard canvas with the 39 key controls over it, and the run, pause and overflow timers.
//
// What the rest of the application calls. The shell creates the face with getInstance() (parentless, before
// the main window exists), reparents it into the main window, sets its geometry and calls UpdateLayout()
// after every change of Global_Variables::scrScale. The application's Ports::Host forwards to it:
// dspNumber(text) -> DspNumber(text); refreshFace() -> UpdateDisplay(); drawKey(index, down) ->
// drawKey(index, down); repaintKeyboard() -> repaintKeyboard(); runTimer(on) -> runTimer(on);
// pauseTimer() -> pauseTimer(); displayVisible() / setDisplayVisible(v) -> the same names here. A mouse press
// and release on a key reach kbdDown(index) / kbdUp(index), which hand them to the key dispatcher; the
// shell's keyboard input calls the same two. keyWidget(index) gives the key controls to whoever sets their
// tooltips (UpdHelpTagKeyEq() sets them from the keyboard-equivalent table), and setDisplayMouseDown()
// replaces the display's pop-up menu, which the face installs itself. Everything runs on the GUI thread.

#include "face/display_cells.h"
#include "face/face_controls.h"
#include "face/gui_vars.h"
#include "face/smooth_scale.h"
#include "ground/globals.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class CalcContainer : public QWidget {
  public:
    /// The one face of the run, created with all its controls on the first call.
    static CalcContainer* getInstance();
    ~CalcContainer() override;
    /// Starts reading the largest pictures of the first frame, at the sizes they are drawn at for
    /// Global_Variables::scrScale on the primary screen, while the rest of the start-up goes on.
    static void preloadFirstFrame();

    /// Places and sizes every control for Global_Variables::scrScale (the caller has sized the face itself)
    /// and scales the annunciators' font.
    void UpdateLayout();
    /// Renders a display string into the display picture and repaints the display.
    void DspNumber(std::string_view text);
    /// Brings the face into line with the calculator state: display colour, bezel, annunciators, display
    /// string (unless a program runs), overflow blink and the memory viewer.
    void UpdateDisplay();
    /// Starts a program run from the current line (after GSB label or a label key in run mode).
    void PrgStart();

    /// A press of calculator key `index` (0..38): handed to the key dispatcher.
    void kbdDown(int index);
    /// The release of calculator key `index` (0..38): handed to the key dispatcher.
    void kbdUp(int index);

    /// Draws key `index` pressed or released (an index outside 0..38 is ignored).
    void drawKey(int index, bool down);
    /// Repaints the keyboard picture and the keys over it when the picture they should show (USER mode,
    /// f or g) differs from the one they show; otherwise nothing repaints.
    void repaintKeyboard();
    /// Switches the 100 ms run timer on (restarting its period) or off.
    void runTimer(bool on);
    /// Starts the 2000 ms single-shot pause timer.
    void pauseTimer();
    /// Whether the display is shown (the blinks hide it).
    bool displayVisible() const;
    /// Shows or hides the display.
    void setDisplayVisible(bool visible);

    /// Installs what a mouse press on the display does (the pop-up menu); it gets the global position.
    void setDisplayMouseDown(std::function<void(QPoint globalPos)> handler);
    /// The key control of key index `index` (0..38), or nullptr outside that range.
    QWidget* keyWidget(int index) const;
    /// Sets each key's tooltip to the computer key that presses it, from the keyboard-equivalent table.
    void UpdHelpTagKeyEq();

    /// The controls, by their names.
    FaceCanvas* backFrame() const { return backFrame_; }
    imgCanvas* Display() const { return display_; }
    imgCanvas* kbdNormal() const { return kbdNormal_; }
    custLBL* lblUser() const { return labels_[0]; }
    custLBL* lblF() const { return labels_[1]; }
    custLBL* lblG() const { return labels_[2]; }
    custLBL* lblAngle() const { return labels_[3]; }
    custLBL* lblSequence() const { return sequence_; }
    custLBL* lblCmpx() const { return labels_[5]; }
    custLBL* lblPrgm() const { return labels_[6]; }
    /// The key control of key index `index` (0..38).
    KbdKeyMaster* Key(int index) const { return keys_.at(static_cast<size_t>(index)); }
    QTimer* PSETimer() const { return pseTimer_; }
    QTimer* RSTimer() const { return rsTimer_; }
    QTimer* OverFlowTimer() const { return overflowTimer_; }
    /// The display string's picture at full resolution, drawn afresh for whoever looks at it (the display
    /// keeps none); empty until the first DspNumber.
    std::optional<QImage> dspPic() const;
    /// The bytes of pictures the display keeps besides the one it shows: the band it draws in.
    qsizetype displayWorkBytes() const;

  private:
    CalcContainer();
    void CreateControls();
    void Event_Open();
    void backFrame_Paint(QPainter& g);
    void Display_Paint(QPainter& g);
    void kbdNormal_Paint(QPainter& g);
    void RSTimer_Action();
    void PSETimer_Action();
    void OverFlowTimer_Action();
    void applyShownSet();
    void applyHiddenSet();
    void fitDisplayWidth();
    void fitPrompt();

    FaceCanvas* backFrame_ = nullptr;
    imgCanvas* display_ = nullptr;
    imgCanvas* kbdNormal_ = nullptr;
    std::array<custLBL*, 7> labels_{};
    SequenceLBL* sequence_ = nullptr;
    std::array<KbdKeyMaster*, 39> keys_{};
    QTimer* pseTimer_ = nullptr;
    QTimer* rsTimer_ = nullptr;
    QTimer* overflowTimer_ = nullptr;
    std::function<void(QPoint)> displayMouseDown_;

    // The bezel at the screen's device pixels, remade only when the size, the screen's pixel ratio, the
    // digit count or the pictures change.
    struct Cache {
        QImage scaled; // the frame at the screen's pixels, where it was scaled here
        QImage image;  // laid over the colour
        QRgb colour = 0;
        QSize size;
        qreal ratio = 0;
        int64_t key = -1;
        int generation = -1;
    };
    Cache bezelCache_;
    // The display at its shown size over its colour, and how the picture's columns map onto it.
    struct DisplayShown {
        QImage image;
        QSize size;
        QRgb colour = 0;
        SmoothScale::AxisMap xs, ys;
    };
    DisplayShown displayShown_;
    std::vector<DisplayCells::Cell> dspCells_; // what the display shows
    int64_t dspWidth_ = 0;                     // its picture's width; 0 before the first string
    int dspDrawnFrom_ = -1;                    // the pictures' generation it was drawn from
    bool dspIncomplete_ = false;               // a glyph's picture was missing
    QImage dspBand_;                           // where a band of the picture's columns is drawn
    bool displayShownIsCurrent() const;
    // Draws the cells over the picture's columns [left, left + width) into band's first `width` columns,
    // cleared first; false when a glyph's picture was missing.
    bool drawCells(QImage& band, int64_t left, int64_t width) const;
    // Draws columns [x0, x1) of the shown display from its cells, a band of the picture at a time.
    void drawShownColumns(int x0, int x1);

    // What the keyboard and the bezel show (or will show at their pending paint), so that a key press that
    // changes neither repaints neither.
    std::optional<KeyboardPictures::Choice> keyboardShown_;
    struct BezelShown {
        Gui_Vars::Rgb colour;
        int64_t digits = -1;
        bool operator==(const BezelShown&) const = default;
    };
    std::optional<BezelShown> bezelShown_;
    BezelShown bezelWanted() const;
};
