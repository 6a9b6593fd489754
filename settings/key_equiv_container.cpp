#include "settings/key_equiv_container.h"

#include "engine/face_services.h"
#include "face/face_geometry.h"
#include "face/face_pictures.h"
#include "face/key_input.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "settings/key_field.h"
#include "settings/key_grid.h"
#include "settings/key_labels.h"
#include "settings/settings_hooks.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The canvas shows the face's keyboard area (2400 by 960 design units from design y 440) at a quarter, with a
// band opened under each row of keys for their fields: over the picture itself a field would cover the
// key's g legend, the f legends of the row below or the CLEAR bracket.
constexpr int kCanvasWidth = 600, kPictureHeight = 240;
constexpr double kQuarter = 0.25;
constexpr int kKeyboardTop = 440, kKeyboardHeight = 960;
constexpr int kFieldHeight = 15;

struct NameBand {
    int cut;   // picture design y where the band opens: just under the row's keys and their shadow
    int extra; // pixels added there; with the free picture below the cut the band holds a field and a gap
};
// Below the cut the picture is free for 11 pixels under the first and third rows (down to the f legends of
// the next row), 2 under the second (down to the CLEAR bracket) and 14 under the last (its lower edge).
constexpr int kSliceBelowCut = 4;
constexpr std::array<NameBand, 4> kBands{{{212, 6}, {444, 14}, {672, 6}, {904, 4}}};
constexpr int bandsHeight() {
    int h = 0;
    for (const NameBand& b : kBands)
        h += b.extra;
    return h;
}
static_assert(kPictureHeight + bandsHeight() == KeyEquivContainer::kCanvasHeight);

/// The canvas y of picture design y: a quarter of it, below the bands opened above it.
int canvasY(int64_t pictureY) {
    int y = int(std::trunc(double(pictureY) * kPictureHeight / kKeyboardHeight));
    for (const NameBand& b : kBands)
        if (b.cut <= pictureY) y += b.extra;
    return y;
}

// The fields' places before the opening step moves them: the key grid, 60 pixels a column, 55 a row.
constexpr int kGridLeft = 10, kGridColumn = 60, kGridTop = 50, kGridRow = 55;

constexpr int kFrameMargin = 2;
constexpr QRect kFrameFirstRect{8, 8, 49, 22}; // hidden until a field is pressed
constexpr QRect kClearKeyRect{250, KeyEquivContainer::kCanvasHeight + 3, 100, 20};
constexpr int kClearKeyFontSize = 12;

class KeyboardCanvas : public QWidget {
  public:
    explicit KeyboardCanvas(KeyEquivContainer* editor) : QWidget(editor), editor_(editor) {
        setGeometry(0, 0, kCanvasWidth, KeyEquivContainer::kCanvasHeight);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // The canvas is transparent: cleared, it shows the editor's background. Always the normal keyboard,
        // whatever the calculator's shift or USER state; while its file is missing nothing is drawn.
        const QImage* picture = FacePictures::get("KxNxN");
        if (!picture) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture in strips between the bands; each band repeats a line of the picture just below its
        // cut, clear of the keys' shadows, so that the keyboard's ground, and ENTER where it reaches across a
        // band, run on through it.
        const double toPicture = double(picture->height()) / kKeyboardHeight;
        const auto source = [&](int from, int to) {
            return QRectF(0, from * toPicture, picture->width(), (to - from) * toPicture);
        };
        const auto quarter = [](int designHeight) { return designHeight * kPictureHeight / kKeyboardHeight; };
        int from = 0, y = 0;
        for (const NameBand& b : kBands) {
            p.drawImage(QRect(0, y, width(), quarter(b.cut - from)), *picture, source(from, b.cut));
            y += quarter(b.cut - from);
            p.drawImage(QRect(0, y, width(), b.extra), *picture,
                        source(b.cut + kSliceBelowCut, b.cut + kSliceBelowCut + 1));
            y += b.extra;
            from = b.cut;
        }
        p.drawImage(QRect(0, y, width(), quarter(kKeyboardHeight - from)), *picture,
                    source(from, kKeyboardHeight));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) editor_->keyboard_MouseDown(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // The pointing hand over a key, as over its field: a click there chooses it.
        setCursor(editor_->keyAt(e->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

  private:
    KeyEquivContainer* editor_;
};

QRect designRect(int keyIndex) {
    const FaceGeometry::DesignRect& key = FaceGeometry::keyTable()[keyIndex].rect;
    return QRect(int(key.x), int(key.y), int(key.w), int(key.h));
}

// The Tab order of the fields: ENTER's first, then key index 28, then the others in index order.
int fieldTabIndex(int index) {
    constexpr int kEnterTab = 0, kTabBase = 85, kTabBaseAfter27 = 84, kLast27 = 27, kIndex28 = 28;
    if (index == KeyGrid::kEnter) return kEnterTab;
    if (index <= kLast27) return kTabBase + index;
    if (index == kIndex28) return kTabBaseAfter27;
    return kTabBaseAfter27 + index;
}

} // namespace

QRect keyPlaceFor(const QRect& key) {
    const int64_t top = int64_t(key.y()) - kKeyboardTop;
    const int left = int(std::trunc(key.x() * kQuarter));
    const int y = canvasY(top);
    return QRect(left, y, int(std::trunc(key.width() * kQuarter)), canvasY(top + key.height()) - y);
}

QRect fieldPlaceFor(const QRect& key) {
    const int64_t bottom = int64_t(key.y()) - kKeyboardTop + key.height();
    const NameBand* band = &kBands.back();
    for (const NameBand& b : kBands)
        if (b.cut >= bottom) {
            band = &b;
            break;
        }
    const QRect place = keyPlaceFor(key);
    return QRect(place.x(), canvasY(band->cut) - band->extra, place.width(), kFieldHeight);
}

KeyEquivContainer::KeyEquivContainer(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);

    keyboard_ = new KeyboardCanvas(this);

    keySelect_ = new QFrame(this);
    keySelect_->setObjectName("keySelect");
    keySelect_->setGeometry(kFrameFirstRect);
    keySelect_->setStyleSheet("QFrame { background: rgb(255, 0, 0); border: 1px solid rgb(255, 0, 0); }");
    keySelect_->hide();

    auto makeField = [this](int index) {
        auto* f = new KeyField(index, this, this);
        const auto cell = KeyGrid::cellOf(index);
        f->move(kGridLeft + kGridColumn * cell->column, kGridTop + kGridRow * cell->row);
        fields_[index] = f;
    };
    makeField(KeyGrid::kEnter);

    clrClear_ = new QPushButton("Clear Key", this);
    clrClear_->setGeometry(kClearKeyRect);
    clrClear_->setToolTip("Clears the selected key equivalence");
    clrClear_->setFont(QFont("Verdana", kClearKeyFontSize));
    clrClear_->setAutoDefault(false);
    clrClear_->setDefault(false);
    connect(clrClear_, &QPushButton::clicked, this, &KeyEquivContainer::ClrClear_Action);

    for (int i = 0; i < KeyGrid::kKeys; ++i)
        if (i != KeyGrid::kEnter) makeField(i);
}

std::vector<QWidget*> KeyEquivContainer::tabChain() const {
    std::vector<KeyField*> fields(fields_.begin(), fields_.end());
    std::stable_sort(fields.begin(), fields.end(), [](KeyField* a, KeyField* b) {
        return fieldTabIndex(a->index()) < fieldTabIndex(b->index());
    });
    std::vector<QWidget*> chain(fields.begin(), fields.end());
    chain.push_back(clrClear_);
    return chain;
}

void KeyEquivContainer::Event_Open() {
    dicAsciiLbl_ = KeyLabels::build();
    if (parentWidget()) parentWidget()->setFocus();
    for (int i = 0; i < KeyGrid::kKeys; ++i) {
        KeyField* f = fields_[i];
        f->setGeometry(fieldPlaceFor(designRect(i)));
        f->clear();
    }
    BuildCurrentEquiv();
}

QString KeyEquivContainer::labelOf(int64_t code) const {
    const auto it = dicAsciiLbl_.find(int(code));
    return it == dicAsciiLbl_.end() ? QString() : it->second;
}

void KeyEquivContainer::efT_KeyDown(KeyField* field, int code) {
    const int a = field->index();
    if (code == KeyInput::kSpace) {
        Global_Variables::SetError("The Space Key is not allowed.",
                                   "It is used for spoken feedback, if it is enabled.");
        Global_Methods::ShowErrorMessage();
        return;
    }
    const int c = KeyInput::normalise(code);
    if (!dicAsciiLbl_.contains(c)) {
        Ports::host().messageBox("Key not allowed ");
        return;
    }
    for (size_t i = 0; i < keyAscii_.size(); ++i)
        if (keyAscii_[i] == c && int(i) != a) keyAscii_[i] = kNoCode;
    keyAscii_.at(a) = c;
    UpdKeyEquiv();
}

void KeyEquivContainer::efT_MouseDown(KeyField* field) {
    keyIdx_ = field->index();
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    keySelect_->setGeometry(
        field->geometry().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin));
    keySelect_->show();
}

void KeyEquivContainer::keyboard_MouseDown(QPoint at) {
    if (const int key = keyAt(at); key >= 0) efT_MouseDown(fields_[key]);
}

int KeyEquivContainer::keyAt(QPoint at) const {
    for (int i = 0; i < KeyGrid::kKeys; ++i)
        if (keyPlaceFor(designRect(i)).contains(at)) return i;
    return -1;
}

void KeyEquivContainer::ClrClear_Action() {
    if (keyIdx_ < 0 || keyIdx_ >= KeyGrid::kKeys) return;
    const int64_t c = keyAscii_.at(keyIdx_);
    fields_[keyIdx_]->clear();
    keyAscii_[keyIdx_] = kNoCode;
    if (c >= 0) Settings_Vars::keyAsciiEquiv.erase(int(c));
    callHook(settingsHooks().setKeyTooltip, int(keyIdx_), QString());
    // The press gave the button the keyboard: the field takes it back, so that the next key typed is
    // assigned to the key just cleared.
    fields_[keyIdx_]->setFocus(Qt::OtherFocusReason);
}

void KeyEquivContainer::UpdKeyEquiv() {
    Settings_Vars::KeyTable table;
    for (size_t i = 0; i < keyAscii_.size(); ++i) {
        const int64_t c = keyAscii_[i];
        const QString label = c < 0 ? QString() : labelOf(c);
        if (c >= 0) table.set(int(c), int(i));
        fields_[i]->setText(label);
        callHook(settingsHooks().setKeyTooltip, int(i), label);
    }
    Settings_Vars::keyAsciiEquiv = std::move(table);
}

void KeyEquivContainer::BuildCurrentEquiv() {
    keyAscii_.assign(KeyGrid::kKeys, kNoCode);
    for (KeyField* f : fields_)
        f->clear();
    for (const auto& [c, k] : Settings_Vars::keyAsciiEquiv.pairs()) {
        if (!dicAsciiLbl_.contains(c)) continue;
        if (k < 0 || k >= KeyGrid::kKeys) continue;
        keyAscii_[k] = c;
        fields_[k]->setText(labelOf(c));
    }
}
