#pragma once
// The keyboard-equivalent editor: a quarter-scale picture of the calculator's keyboard with one key field
// under each calculator key, showing the computer key that presses it. Clicking a key or its field selects
// that key and typing a computer key assigns it there; "Clear Key" removes the selected key's computer key.
// Every change is in force at once in the keyboard-equivalent table, and the face keys' tooltips follow it.

#include "face/face_geometry.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class KeyField;
class QFrame;
class QPushButton;

/// Where the canvas shows the face key with design rectangle `key` (face design units): a quarter of its
/// left, width, top and bottom, each cut toward zero, the bottom ones moved down by the name bands above.
QRect keyPlaceFor(const QRect& key);
/// Where the opening step puts the key field of the face key with design rectangle `key`: a patch as wide
/// as the key in the band just below its lower edge, where it covers none of the picture's legends.
QRect fieldPlaceFor(const QRect& key);

class KeyEquivContainer : public QWidget {
    Q_OBJECT
  public:
    /// The keyboard picture is drawn at a quarter with a band opened below each key row for the key
    /// fields; the canvas is the picture and the bands, the Clear Key button stands under it.
    static constexpr int kCanvasHeight = 270;
    static constexpr int kButtonRow = 25; // "Clear Key" with a little room above and below it
    static constexpr int kWidth = 600, kHeight = kCanvasHeight + kButtonRow;
    static constexpr int64_t kNoCode = -1;

    explicit KeyEquivContainer(QWidget* parent = nullptr);

    /// The canvas that shows the keyboard picture.
    QWidget* keyboard() const { return keyboard_; }
    /// The red frame around the selected field; hidden until a field is first pressed.
    QFrame* keySelect() const { return keySelect_; }
    /// The key field of key index 0..38.
    KeyField* efT(int index) const { return fields_.at(index); }
    /// The "Clear Key" button.
    QPushButton* ClrClear() const { return clrClear_; }

    /// The key-label table (empty until the opening step).
    const std::map<int, QString>& dicAsciiLbl() const { return dicAsciiLbl_; }
    /// Per key index, the code of its computer key or kNoCode.
    const std::vector<int64_t>& keyAscii() const { return keyAscii_; }
    /// The selected key index, or -1 before any field was pressed.
    int64_t keyIdx() const { return keyIdx_; }

    /// The fields and the button in the order the Tab key reaches them.
    std::vector<QWidget*> tabChain() const;

    /// The opening step: builds the key-label table, puts the fields over the face keys' places and fills
    /// them from the keyboard-equivalent table. Leaves the focus on no field.
    void Event_Open();

    /// A typed character code for the field that has the focus: assigns it to that field's key, or refuses
    /// the space bar and codes without a label with a message.
    void efT_KeyDown(KeyField* field, int code);
    /// A press on a field: selects its key and frames it.
    void efT_MouseDown(KeyField* field);
    /// A press on the keyboard picture: a press on a key selects it as a press on its field does.
    void keyboard_MouseDown(QPoint at);
    /// The key index of the key the canvas shows at `at`, or -1 for none.
    int keyAt(QPoint at) const;
    /// "Clear Key": removes the selected key's computer key.
    void ClrClear_Action();

    /// Rewrites the keyboard-equivalent table, the fields and the face keys' tooltips from the editor's own
    /// table.
    void UpdKeyEquiv();
    /// Refills the editor's own table and the fields from the keyboard-equivalent table.
    void BuildCurrentEquiv();

  private:
    QString labelOf(int64_t code) const;

    QWidget* keyboard_;
    QFrame* keySelect_;
    std::array<KeyField*, FaceGeometry::kKeyCount> fields_{};
    QPushButton* clrClear_;

    std::map<int, QString> dicAsciiLbl_;
    std::vector<int64_t> keyAscii_;
    int64_t keyIdx_ = -1;
};
