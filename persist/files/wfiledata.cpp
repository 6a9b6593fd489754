/*
 * Runs the window in which the user ticks the kinds of data to save. showWith sets the ticks and
 * shows the window without waiting, so the work goes on in the button handlers: Ok turns the ticks
 * into a memory file's content and passes it to FileSave, Cancel only closes. Closing destroys the
 * window, and a guarded pointer keeps track of the one that exists.
 */
#include "persist/files/wfiledata.h"

#include "ground/ports.h"
#include "persist/files/file_actions.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 280;
constexpr int kTitlePixels = 16;
constexpr int kBoxPixels = 14;

QFrame* line(QWidget* parent, int y) {
    auto* l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Plain);
    l->setLineWidth(1);
    l->setStyleSheet(QStringLiteral("color: black;"));
    l->setGeometry(0, y, kWidth, 1);
    return l;
}

QCheckBox* box(QWidget* parent, const QString& text, int y) {
    auto* b = new QCheckBox(text, parent);
    QFont f = b->font();
    f.setPixelSize(kBoxPixels);
    b->setFont(f);
    b->setGeometry(30, y, 150, 20);
    // Only a starting state: showWith overwrites it before the window appears.
    b->setChecked(true);
    return b;
}

QPointer<WFileData>& current() {
    static QPointer<WFileData> window;
    return window;
}

} // namespace

WFileData* WFileData::instance() {
    QPointer<WFileData>& w = current();
    // A closed window is hidden at once but deleted later by the event loop, so the pointer may
    // still name it here. Deleting it now clears the QPointer, and the next line makes a fresh
    // window. A window still on screen is reused.
    if (w && !w->isVisible()) delete w.data();
    if (!w) w = new WFileData();
    return w;
}

void WFileData::showWith(const MemoryFile::Parts& parts) {
    WFileData* w = instance();
    w->cbStk->setChecked(parts.stk);
    w->cbRegs->setChecked(parts.regs);
    w->cbMtx->setChecked(parts.mtx);
    w->cbPrgm->setChecked(parts.prgm);
    w->cbPref->setChecked(parts.pref);
    // open() would make it modal to its (absent) parent only; show() keeps it modal to the application.
    w->show();
}

WFileData::WFileData() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // Its name, short enough for the title bar of a window this narrow to show it whole.
    setWindowTitle(QStringLiteral("Save Data"));
    setFixedSize(kWidth, kHeight);

    lblTitle = new QLabel(QStringLiteral("Select the data to Save"), this);
    QFont titleFont = lblTitle->font();
    titleFont.setPixelSize(kTitlePixels);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("color: black;"));
    lblTitle->setGeometry(0, 0, kWidth, 30);

    Line1 = line(this, 30);
    cbStk = box(this, QStringLiteral("Stack Registers"), 40);
    cbRegs = box(this, QStringLiteral("Storage Registers"), 70);
    cbMtx = box(this, QStringLiteral("Matrix Registers"), 100);
    Line2 = line(this, 140);
    cbPrgm = box(this, QStringLiteral("Program Memory"), 150);
    Line3 = line(this, 180);
    cbPref = box(this, QStringLiteral("Settings Data"), 190);
    Line4 = line(this, 220);

    buCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buCancel->setGeometry(10, 240, 80, 20);
    // Without this, Cancel would become the default button on gaining focus; now Enter presses Ok
    // even while Cancel has the focus.
    buCancel->setAutoDefault(false);
    buOk = new QPushButton(QStringLiteral("Ok"), this);
    buOk->setGeometry(110, 240, 80, 20);
    buOk->setAutoDefault(false);
    buOk->setDefault(true);
    connect(buOk, &QPushButton::clicked, this, &WFileData::buOk_Action);
    connect(buCancel, &QPushButton::clicked, this, &WFileData::buCancel_Action);
    // Escape and the close box end the window like Cancel.
    connect(this, &QDialog::rejected, this, &QWidget::close);

    // Each call places its second widget right after its first, so the calls must follow the
    // chain: storage, program, stack, settings, Ok, Cancel, matrix.
    setTabOrder(cbRegs, cbPrgm);
    setTabOrder(cbPrgm, cbStk);
    setTabOrder(cbStk, cbPref);
    setTabOrder(cbPref, buOk);
    setTabOrder(buOk, buCancel);
    setTabOrder(buCancel, cbMtx);
    cbRegs->setFocus();
}

MemoryFile::Parts WFileData::ticks() const {
    // The values are matched by position, so their order must stay that of the members of Parts.
    return {cbStk->isChecked(), cbRegs->isChecked(), cbMtx->isChecked(), cbPrgm->isChecked(),
            cbPref->isChecked()};
}

void WFileData::buOk_Action() {
    const MemoryFile::Parts parts = ticks();
    if (!parts.any()) {
        Ports::host().messageBox("At least One data type should be selected");
        return;
    }
    const auto outcome =
        File_Actions::FileSave(Ftypes::MemType(), QStringLiteral("Memory.T3K"), MemoryFile::Build(parts));
    // A failed save leaves the window open with its ticks for another try; any other outcome
    // closes it.
    if (outcome != File_Actions::SaveOutcome::Failed) close();
}

void WFileData::buCancel_Action() {
    close();
}
