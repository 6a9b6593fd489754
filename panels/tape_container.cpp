#include "panels/tape_container.h"

#include "panels/filled_rect.h"
#include "panels/tape_file.h"

#include "face/face_pictures.h"
#include "face/tool_button.h"
#include "persist/files/file_actions.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/settings.h"
#include "engine/stack.h"
#include "engine/state.h"

#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>

namespace Panels {

namespace GV = Global_Variables;

namespace {
constexpr int kRowHeight = 20;
constexpr int kListLeft = 5, kListTop = 20;
constexpr int kListMarginBottom = 50; // the list ends 50 above the panel's bottom, over the buttons
constexpr int kHeadingWidth = 120, kHeadingHeight = 20, kHeadingPixels = 12;
constexpr double kKeyColumnShare = 0.45;
const QColor kHeadingText(1, 1, 1);
constexpr int kSoundPress = 0, kSoundTape = 6;
constexpr int kButtonWidth = 50, kButtonHeight = 30, kButtonBottomGap = 10, kButtonFontSize = 14;
constexpr int kPrintLeft = 10, kTraceLeft = 70, kCopyRight = 70, kClearRight = 10; // right: gap to the edge
const QColor kButtonTitle(250, 250, 250);

QLabel* heading(const QString& text, int left, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, 0, kHeadingWidth, kHeadingHeight);
    l->setAlignment(Qt::AlignCenter);
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(kHeadingPixels);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kHeadingText);
    l->setPalette(pal);
    return l;
}

/// A tool-button face picture; an empty picture (drawn as nothing) while its file is missing.
QImage buttonFace(bool green) {
    const QImage* img = FacePictures::get(green ? "buGreen" : "buBlack");
    return img ? *img : QImage();
}
} // namespace

TapeContainer::TapeContainer(QWidget* parent) : QWidget(parent), model_(new TextTableModel(this)) {
    resize(kDesignWidth, kDesignHeight);
    setVisible(false);
    setFocusPolicy(Qt::NoFocus);
    bckRect_ = new FilledRect(Qt::white, this);
    lbList_ = new CellList(model_, kRowHeight, this);
    lbList_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    lbList_->setShowGrid(false);
    lbList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbList_->setFirstColumnShare(kKeyColumnShare);
    lbList_->setItemDelegate(new CellDelegate(
        [](int, int column, bool selected) {
            CellLook look{toQColor(GV::colorDsp), Qt::black, {}, column == 0};
            if (selected) {
                look.background = QGuiApplication::palette().color(QPalette::Highlight);
                look.text = QGuiApplication::palette().color(QPalette::HighlightedText);
            }
            return look;
        },
        lbList_));
    buClear_ = makeButton(QStringLiteral("Clear"), QStringLiteral("Clear Tape"), false,
                          &TapeContainer::buClear_MouseDown);
    buCopy_ = makeButton(QStringLiteral("Copy"), QStringLiteral("Copy Paper Tape to Clipboard"), false,
                         &TapeContainer::buCopy_MouseDown);
    buPrintDsp_ = makeButton(QStringLiteral("Print"), QStringLiteral("Print Display"), false,
                             &TapeContainer::buPrintDsp_MouseDown);
    buTrace_ = makeButton(QStringLiteral("Trace"), QStringLiteral("Set Trace Mode"), true,
                          &TapeContainer::buTrace_MouseDown);
    lblKeystroke_ = heading(QStringLiteral("Keystroke"), 5, this);
    lblDisplay_ = heading(QStringLiteral("Display"), 125, this);
    layoutControls();
}

buToolMaster* TapeContainer::makeButton(const QString& title, const QString& speak, bool greenWhenSelected,
                                        bool (TapeContainer::*onPress)()) {
    auto* b = new buToolMaster(this);
    b->resize(kButtonWidth, kButtonHeight);
    b->TitleNormal = b->TitleSelected = title;
    b->TitleColorNormal = b->TitleColorSelected = kButtonTitle;
    b->pNormal = buttonFace(false);
    b->pSelected = buttonFace(greenWhenSelected);
    b->oFontSize = kButtonFontSize;
    b->Speak = speak;
    connect(b, &buToolMaster::pressed, this, [this, b, onPress] {
        b->down = true;
        b->buCanvas()->repaint();
        (this->*onPress)();
    });
    return b;
}

TapeContainer* TapeContainer::getInstance() {
    // Once embedded, the main window owns the panel; a panel deleted with it is not handed out again.
    static QPointer<TapeContainer> TapeObj;
    if (!TapeObj) TapeObj = new TapeContainer;
    return TapeObj;
}

QString TapeContainer::tapeFilePath() {
    QString folder = QString::fromStdString(GV::AppFolder);
    if (folder.isEmpty()) folder = File_Actions::DataFolderPath();
    return QDir(folder).filePath(QString::fromLatin1(kTapeFileName));
}

void TapeContainer::resizeEvent(QResizeEvent*) {
    layoutControls();
}

void TapeContainer::layoutControls() {
    const int w = width(), h = height();
    bckRect_->setGeometry(0, -1, w, h + 1);
    lbList_->setGeometry(kListLeft, kListTop, w - 2 * kListLeft, h - kListTop - kListMarginBottom);
    const int top = h - kButtonBottomGap - kButtonHeight;
    buPrintDsp_->move(kPrintLeft, top);
    buTrace_->move(kTraceLeft, top);
    buCopy_->move(w - kCopyRight - kButtonWidth, top);
    buClear_->move(w - kClearRight - kButtonWidth, top);
}

void TapeContainer::Event_Open() {
    bckRect_->setFill(toQColor(GV::colorFrm));
    for (buToolMaster* b : {buClear_, buCopy_, buPrintDsp_, buTrace_})
        b->frameColor = toQColor(GV::colorFrm);
    Event_Paint();
    model_->clear();
    model_->setAlignment(0, Qt::AlignLeft);
    model_->setAlignment(1, Qt::AlignLeft);
    // The close writes the file only once the opening has read it, and never into an unusable folder.
    atClose_ = AtClose::LeaveAlone;
    if (File_Actions::DataFolderUsable()) {
        TapeOpening opening = openTapeFile(tapeFilePath());
        model_->setRows(std::move(opening.load.rows));
        atClose_ = opening.keep ? AtClose::KeepAndFail : AtClose::Write;
        const QString kept = opening.keep
                                 ? QStringLiteral("it could not be copied and will not be replaced at quit")
                                 : QStringLiteral("the file was kept as %1").arg(kTapeBackupName);
        if (!opening.load.error.isEmpty())
            Ports::host().messageBox(QStringLiteral("Error Loading Paper Tape content (%1); %2")
                                         .arg(opening.load.error, kept)
                                         .toStdString());
    }
    GV::bPrint = Settings_Vars::bTrace;
    buTrace_->bSelect = Settings_Vars::bTrace;
    emit viewTapeChecked(true);
}

bool TapeContainer::Event_Close() {
    if (atClose_ == AtClose::KeepAndFail) return false;
    if (atClose_ == AtClose::Write) {
        const QString path = tapeFilePath();
        QDir().mkpath(QFileInfo(path).path());
        if (!saveTapeFile(path, model_->rows())) return false;
    }
    GV::bPrint = false;
    emit viewTapeChecked(false);
    return true;
}

void TapeContainer::Event_Paint() {
    // The paper below the last row takes the display colour too, so the tape reads as one strip.
    QPalette pal = lbList_->palette();
    pal.setColor(QPalette::Base, toQColor(GV::colorDsp));
    lbList_->setPalette(pal);
    lbList_->viewport()->update();
}

void TapeContainer::addRow(const QString& keys, const QString& display) {
    model_->appendRow({tapeCellText(keys), tapeCellText(display)});
    lbList_->setTopRow(model_->rowCount() - 1);
}

void TapeContainer::printKey(std::string_view keys, std::string_view display) {
    addRow(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())),
           QString::fromUtf8(display.data(), static_cast<qsizetype>(display.size())));
}

void TapeContainer::removeAllRows() {
    model_->clear();
}

bool TapeContainer::traceSelected() const {
    return buTrace_->bSelect;
}

bool TapeContainer::buPrintDsp_MouseDown() {
    Global_Methods::PlaySound(kSoundTape);
    if (Calculator::bPrgMode) {
        ::TapeContainer::PrintKey(Calculator::dspLine, "L");
    } else {
        Calculator::EndOfEditing();
        ::TapeContainer::PrintKey("X = " + Global_Methods::DspReg(Calculator::Stk[Calculator::kX]), "L");
    }
    return true;
}

bool TapeContainer::buTrace_MouseDown() {
    Global_Methods::PlaySound(kSoundPress);
    Settings_Vars::bTrace = !Settings_Vars::bTrace;
    buTrace_->bSelect = Settings_Vars::bTrace;
    GV::bPrint = Settings_Vars::bTrace;
    return true;
}

bool TapeContainer::buCopy_MouseDown() {
    Global_Methods::PlaySound(kSoundPress);
    QGuiApplication::clipboard()->setText(tapeClipboardText(model_->rows()));
    return true;
}

bool TapeContainer::buClear_MouseDown() {
    Global_Methods::PlaySound(kSoundPress);
    removeAllRows();
    return true;
}

} // namespace Panels
