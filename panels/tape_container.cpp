#include "panels/tape_container.h"

#include "panels/column_divider.h"
#include "panels/filled_rect.h"
#include "panels/tape_file.h"
#include "panels/tape_list.h"

#include "face/face_pictures.h"
#include "face/tool_button.h"
#include "persist/files/file_actions.h"

#include "dispatch/undo_history.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/format.h"
#include "engine/stack.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QHelpEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

namespace Panels {

namespace GV = Global_Variables;

namespace {
constexpr int kRowHeight = 20;
constexpr int kListLeft = 5, kListTop = 20;
constexpr int kListMarginBottom = 50; // the list ends 50 above the panel's bottom, over the buttons
constexpr int kHeadingWidth = 120, kHeadingHeight = 20, kHeadingPixels = 12;
// The keystroke column is as wide as its widest text, up to half the rows' width; however wide the display
// texts, it keeps a quarter (its texts are elided instead).
constexpr double kKeyColumnMaxShare = 0.5;
constexpr double kKeyColumnMinShare = 0.25;
// A column dragged narrower still shows an elided text's first letters.
constexpr int kDraggedColumnLeast = 24;
// The widest digits the number formats allow; a damaged setting beyond them is elided, not made room for.
constexpr int64_t kMaxDecimals = Keys::kMaxDecimals, kMaxDigits = 16;
constexpr qsizetype kTipUnwrappedChars = 120; // far beyond any row the calculator prints
const QColor kHeadingText(1, 1, 1);
constexpr int kSoundPress = 0, kSoundTape = 6;
constexpr int kButtonWidth = 50, kButtonHeight = 30, kButtonBottomGap = 10, kButtonFontSize = 14;
// A shorter tape file is read at once: it takes less than a millisecond, and a thread would gain nothing.
constexpr qint64 kReadMeanwhileBytes = 64 << 10;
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

/// The widest texts the display shows in the current number format: SCI with all its decimals (ENG and the
/// overflow text have no more digits), and FIX with every digit in the integer part, grouped.
std::array<QString, 2> widestDisplayTexts() {
    const QString dec = QString::fromStdString(Settings_Vars::decSep);
    const auto decimals = static_cast<qsizetype>(std::clamp<int64_t>(Settings_Vars::nDecs, 0, kMaxDecimals));
    const auto digits = static_cast<size_t>(std::clamp<int64_t>(Settings_Vars::nDigits, 1, kMaxDigits));
    const QString sci = QStringLiteral("+8") + dec + QString(decimals, u'8') + QStringLiteral("E+88");
    const QString fix =
        u'+' + QString::fromStdString(DecimalText::group3(std::string(digits, '8'), Settings_Vars::thSep)) +
        dec;
    return {sci, fix};
}

/// The tape's cells: a text too wide for its column ends in "…", and hovering its row shows the row whole.
class TapeDelegate : public CellDelegate {
  public:
    TapeDelegate(const TapeContainer* tape, LookFn look, QObject* parent)
        : CellDelegate(std::move(look), parent), tape_(tape) {}

  protected:
    QString toolTipFor(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return tape_->rowToolTip(index.row());
    }

  private:
    const TapeContainer* tape_;
};

} // namespace

/// The column width a keystroke text needs, from the sum of its characters' advances: within a pixel of the
/// text as drawn (kerning mostly narrows it), and quick enough for a tape of half a million rows, where
/// shaping every text takes seconds.
class KeyTextWidths {
  public:
    explicit KeyTextWidths(const QFont& font)
        : metrics_(font), margins_(CellList::columnWidthFor(font, QString())) {
        for (char16_t c = 0; c < kAscii; ++c)
            ascii_[c] = metrics_.horizontalAdvance(QChar(c));
    }
    int columnFor(const QString& text) {
        qreal width = 0;
        for (const QChar c : text)
            width += c.unicode() < kAscii ? ascii_[c.unicode()] : advance(c);
        return margins_ + static_cast<int>(std::ceil(width));
    }

  private:
    static constexpr char16_t kAscii = 128;
    qreal advance(QChar c) {
        auto it = other_.constFind(c.unicode());
        if (it == other_.cend())
            it = other_.insert(c.unicode(),
                               c.isSurrogate() ? metrics_.maxWidth() : metrics_.horizontalAdvance(c));
        return *it;
    }
    QFontMetricsF metrics_;
    int margins_;
    std::array<qreal, kAscii> ascii_{};
    QHash<char16_t, qreal> other_;
};

namespace {

/// What the undo of a cleared tape puts back: the rows the clear removed, before those printed since.
class TapeRowsBack final : public UndoHistory::Extra {
  public:
    TapeRowsBack(TapeContainer* tape, std::vector<TextRow> rows) : tape_(tape), rows_(std::move(rows)) {}
    void undo() override {
        if (!tape_) return;
        std::vector<TextRow> rows = rows_;
        rows.insert(rows.end(), tape_->rows().begin(), tape_->rows().end());
        tape_->setRows(std::move(rows));
    }
    void redo() override {
        if (tape_) tape_->removeAllRows();
    }
    size_t bytes() const override {
        size_t n = sizeof(*this) + rows_.capacity() * sizeof(TextRow);
        for (const TextRow& r : rows_) {
            // The two texts of a row read from the file share one block, counted once.
            const bool oneBlock = r.c1.data_ptr().isSharedWith(r.c0.data_ptr());
            n += static_cast<size_t>(r.c0.capacity() + (oneBlock ? 0 : r.c1.capacity())) * sizeof(QChar);
        }
        return n;
    }

  private:
    QPointer<TapeContainer> tape_;
    std::vector<TextRow> rows_;
};

/// A tool-button face picture; an empty picture (drawn as nothing) while its file is missing.
QImage buttonFace(bool green) {
    const QImage* img = FacePictures::get(green ? "buGreen" : "buBlack");
    return img ? *img : QImage();
}
} // namespace

/// The reading of the tape file on a thread of its own, which ends with it.
struct TapeContainer::Loading {
    QString path;
    TapeOpening opening;             // the thread's, until it has ended
    std::atomic<bool> cancel{false}; // the panel goes: the reading stops at its next look
    std::thread thread;
    ~Loading() {
        cancel = true;
        if (thread.joinable()) thread.join();
    }
};

TapeContainer::~TapeContainer() {
    loading_.reset();
}

TapeContainer::TapeContainer(QWidget* parent) : QWidget(parent), model_(new TextTableModel(this)) {
    setObjectName(QStringLiteral("TapeContainer"));
    resize(kDesignWidth, kDesignHeight);
    setVisible(false);
    setFocusPolicy(Qt::NoFocus);
    bckRect_ = new FilledRect(Qt::white, this);
    lbList_ = new TapeList(model_, kRowHeight, this);
    lbList_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    keyTexts_ = std::make_unique<KeyTextWidths>(lbList_->font());
    lbList_->setShowGrid(false);
    lbList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbList_->setItemDelegate(new TapeDelegate(
        this,
        [](int, int column, bool selected) {
            CellLook look{toQColor(Gui_Vars::colorDsp), Qt::black, {}, column == 0, true};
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
    // The user's own width for the keystroke column lasts for the run; a double click on the divider gives
    // the column back its fitted width.
    new ColumnDivider(lbList_, [this](int width) {
        keyWidth_ = width == ColumnDivider::kFitted ? width : std::max(width, kDraggedColumnLeast);
        fitColumns();
    });
    lblKeystroke_ = heading(QStringLiteral("Keystroke"), 5, this);
    lblDisplay_ = heading(QStringLiteral("Display"), 125, this);
    // The columns are fitted and the newest row kept in view whenever the rows' area changes size, which
    // for a hidden tape happens only once it is shown.
    lbList_->viewport()->installEventFilter(this);
    connect(lbList_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        // Only the user's own scrolling decides: away from the end the tape stays where they put it, back at
        // the end it follows the new rows again.
        const QScrollBar* bar = lbList_->verticalScrollBar();
        followEnd_ = bar->sliderPosition() >= bar->maximum();
    });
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
    QString folder = QString::fromStdString(Gui_Vars::AppFolder);
    if (folder.isEmpty()) folder = File_Actions::DataFolderPath();
    return QDir(folder).filePath(QString::fromLatin1(kTapeFileName));
}

void TapeContainer::resizeEvent(QResizeEvent*) {
    layoutControls();
}

bool TapeContainer::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lbList_->viewport() && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
        fitColumns();
        if (followEnd_) showNewestRow();
    }
    return QWidget::eventFilter(watched, e);
}

int TapeContainer::displayColumnNeed() const {
    // Measured again only when the number format or the font has changed: every printed row asks.
    std::array<QString, 2> texts = widestDisplayTexts();
    const QFont& font = lbList_->font();
    if (texts == displayNeed_.texts && font == displayNeed_.font) return displayNeed_.width;
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, fm.horizontalAdvance(t));
    // The column is wider than its text by the cell's margins.
    const QRect probe(0, 0, widest, kRowHeight);
    displayNeed_ = {std::move(texts), font, widest + (probe.width() - CellDelegate::textArea(probe).width())};
    return displayNeed_.width;
}

void TapeContainer::fitColumns() {
    const int inner = lbList_->viewport()->width();
    int key = 0;
    if (keyWidth_ != ColumnDivider::kFitted) {
        key = std::clamp(keyWidth_, kDraggedColumnLeast,
                         std::max(kDraggedColumnLeast, inner - kDraggedColumnLeast));
    } else {
        const int half = static_cast<int>(inner * kKeyColumnMaxShare);
        const int least = static_cast<int>(inner * kKeyColumnMinShare);
        key = std::max(least, std::min({keyColumnNeed_, half, inner - displayColumnNeed()}));
    }
    if (lbList_->columnWidth(0) != key) lbList_->setFirstColumnWidth(key);
}

int TapeContainer::keyColumnMost() const {
    // The rows' area is never wider than the list: half the list is at least half that area.
    return lbList_->width() / 2;
}

void TapeContainer::noteKeyText(const QString& text) {
    if (keyColumnNeed_ < keyColumnMost())
        keyColumnNeed_ = std::max(keyColumnNeed_, keyTexts_->columnFor(text));
}

void TapeContainer::measureKeyColumn() {
    keyColumnNeed_ = 0;
    // A tape repeats its keystroke texts row after row: a text like the one before it needs no measuring.
    const QString* before = nullptr;
    for (const TextRow& r : model_->rows()) {
        if (keyColumnNeed_ >= keyColumnMost()) break;
        if (before && *before == r.c0) continue;
        noteKeyText(r.c0);
        before = &r.c0;
    }
}

void TapeContainer::showNewestRow() {
    lbList_->setTopRow(model_->rowCount() - 1);
}

QString TapeContainer::rowToolTip(int row) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    const QFontMetrics fm(lbList_->font());
    bool elided = false;
    for (int c = 0; c < TextTableModel::kColumns; ++c) {
        const QRect area = CellDelegate::textArea(lbList_->visualRect(model_->index(row, c)));
        elided = elided || fm.horizontalAdvance(model_->text(row, c)) > area.width();
    }
    if (!elided) return {};
    const TextRow& r = model_->rows()[static_cast<size_t>(row)];
    QString whole = r.c0;
    if (!r.c1.isEmpty()) whole += u'\n' + r.c1;
    // As rich text a row's own "<" or "&" stays text. A row of calculator texts stays on its lines; only a
    // row far longer than those (from an edited file) wraps, so that the tip stays within the screen.
    return Qt::convertFromPlainText(whole, whole.size() <= kTipUnwrappedChars ? Qt::WhiteSpacePre
                                                                              : Qt::WhiteSpaceNormal);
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

void TapeContainer::Event_Open(Reading reading) {
    bckRect_->setFill(toQColor(Gui_Vars::colorFrm));
    for (buToolMaster* b : {buClear_, buCopy_, buPrintDsp_, buTrace_})
        b->frameColor = toQColor(Gui_Vars::colorFrm);
    Event_Paint();
    loading_.reset();
    printedWhileLoading_.clear();
    model_->clear();
    model_->setAlignment(0, Qt::AlignLeft);
    model_->setAlignment(1, Qt::AlignLeft);
    // The close writes the file only once the opening has read it, and never into an unusable folder.
    atClose_ = AtClose::LeaveAlone;
    if (File_Actions::DataFolderUsable()) {
        const QString path = tapeFilePath();
        if (reading == Reading::Meanwhile && QFileInfo(path).size() >= kReadMeanwhileBytes)
            startLoading(path);
        else
            takeOpening(openTapeFile(path), Tell::Box);
    }
    followEnd_ = true;
    showNewestRow();
    GV::bPrint = Settings_Vars::bTrace;
    buTrace_->bSelect = Settings_Vars::bTrace;
    emit viewTapeChecked(true);
}

void TapeContainer::startLoading(const QString& path) {
    loading_ = std::make_unique<Loading>();
    Loading* loading = loading_.get();
    loading->path = path;
    // The host is asked from the reading's thread only whether a signal to quit waits, which it can tell
    // from any thread; the panel's going stops the reading too.
    Ports::Host& host = Ports::host();
    const int number = ++loadings_;
    auto read = [this, loading, &host, number] {
        try {
            loading->opening = openTapeFile(
                loading->path, [loading, &host] { return loading->cancel || host.quitWaiting(); });
        } catch (const std::exception& e) {
            // Nothing was read (memory ran out): the file is said to be unread and stays as it is.
            loading->opening = {};
            loading->opening.load.error = loading->opening.copyReason = QString::fromLocal8Bit(e.what());
            loading->opening.keep = true;
        }
        // Handed over by the event loop; a panel gone meanwhile drops the call with its posted events.
        QMetaObject::invokeMethod(
            this,
            [this, number] {
                if (number == loadings_) finishLoading();
            },
            Qt::QueuedConnection);
    };
    try {
        loading->thread = std::thread(read);
    } catch (const std::system_error&) {
        // No thread to be had: read at once.
        loading_.reset();
        takeOpening(openTapeFile(path), Tell::Box);
    }
}

void TapeContainer::finishLoading(Tell tell) {
    if (!loading_) return;
    const std::unique_ptr<Loading> done = std::move(loading_);
    done->thread.join();
    TapeOpening opening = std::move(done->opening);
    // A reading stopped for a quit leaves the file alone, which would lose the rows printed meanwhile: the
    // file is then read whole after all.
    if (opening.load.stopped && !printedWhileLoading_.empty())
        opening = openTapeFile(done->path, [] { return false; });
    takeOpening(std::move(opening), tell);
    emit rowsLoaded();
}

void TapeContainer::takeOpening(TapeOpening opening, Tell tell) {
    bytes_ = opening.load.bytes;
    model_->setRows(std::move(opening.load.rows));
    measureKeyColumn();
    atClose_ = opening.keep ? AtClose::KeepAndFail : AtClose::Write;
    // A quit asked while the file was read ends the run: the file stays as it is, and nothing is said.
    if (opening.load.stopped) atClose_ = AtClose::LeaveAlone;
    // The rows printed meanwhile follow, as they would have followed rows read at once; before the box,
    // whose own event loop may print more.
    std::vector<TextRow> printed = std::move(printedWhileLoading_);
    printedWhileLoading_.clear();
    for (TextRow& row : printed)
        appendRow(std::move(row));
    fitColumns();
    followEnd_ = true;
    showNewestRow();
    const QString kept = opening.keep
                             ? QStringLiteral("it could not be copied (%1) and will not be replaced at quit")
                                   .arg(opening.copyReason)
                             : QStringLiteral("the file was kept as %1").arg(opening.copyName);
    if (tell == Tell::Box && !opening.load.error.isEmpty() && !opening.load.stopped)
        Ports::host().messageBox(QStringLiteral("Error Loading Paper Tape content (%1); %2")
                                     .arg(opening.load.error, kept)
                                     .toStdString());
}

bool TapeContainer::Event_Close() {
    finishLoading(Tell::Nothing);
    saveError_.clear();
    if (atClose_ == AtClose::KeepAndFail) {
        saveError_ = QStringLiteral("it could not be copied aside at the start");
        return false;
    }
    if (atClose_ == AtClose::Write) {
        const QString path = tapeFilePath();
        QDir().mkpath(QFileInfo(path).path());
        const StoredFile::WriteResult written = saveTapeFile(path, model_->rows());
        if (!written.ok) {
            saveError_ = written.reason;
            return false;
        }
    }
    GV::bPrint = false;
    emit viewTapeChecked(false);
    return true;
}

void TapeContainer::Event_Paint() {
    // The paper below the last row takes the display colour too, so the tape reads as one strip.
    QPalette pal = lbList_->palette();
    pal.setColor(QPalette::Base, toQColor(Gui_Vars::colorDsp));
    lbList_->setPalette(pal);
    lbList_->viewport()->update();
}

void TapeContainer::addRow(const QString& keys, const QString& display) {
    TextRow row{oneLineText(keys), oneLineText(display)};
    // A row is cut as the reader would cut it, so that the file gives back what the tape shows.
    if (row.c0.size() + row.c1.size() + 1 > kTapeRowMaxChars)
        row = parseTape(serializeTape({row})).rows.front();
    if (loading_)
        printedWhileLoading_.push_back(std::move(row));
    else
        appendRow(std::move(row));
}

void TapeContainer::appendRow(TextRow row) {
    const qint64 rowBytes = tapeRowBytes(row);
    const qint64 rows = model_->rowCount();
    if (rows > 0 && (rows + 1 > FileLimits::kTapeMaxRows || bytes_ + rowBytes > FileLimits::kTapeMaxBytes)) {
        // A full tape makes room for a tenth of its limits at once, so that the rows behind are not moved up
        // again at every new row.
        model_->removeFirstRows(static_cast<int>(rowsBeyondLimits(model_->rows(), bytes_, 1, rowBytes, 9)));
        if (!toldFull_) {
            toldFull_ = true;
            // Told once the operation that printed the row has ended: a box in its middle would let input in.
            QTimer::singleShot(0, this, [] {
                Ports::host().messageBox(
                    QStringLiteral("The paper tape is full: it keeps its newest %1 rows (%2 MB of text), and "
                                   "its oldest rows are dropped from now on.")
                        .arg(FileLimits::kTapeMaxRows)
                        .arg(FileLimits::kTapeMaxBytes >> 20)
                        .toStdString());
            });
        }
    }
    bytes_ += rowBytes;
    noteKeyText(row.c0);
    // The rows scroll once, by the new row, however many steps the range and the value take.
    lbList_->changeSteadily([&] {
        model_->appendRow(std::move(row));
        // The number format may have changed since the last row.
        fitColumns();
        if (followEnd_) showNewestRow();
    });
}

void TapeContainer::printKey(std::string_view keys, std::string_view display) {
    addRow(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())),
           QString::fromUtf8(display.data(), static_cast<qsizetype>(display.size())));
}

void TapeContainer::removeAllRows() {
    finishLoading();
    model_->clear();
    keyColumnNeed_ = 0;
    fitColumns();
    bytes_ = 0;
    followEnd_ = true;
}

void TapeContainer::removeAllRowsUndoably() {
    finishLoading();
    if (model_->rowCount() == 0) return;
    UndoHistory::attach(std::make_unique<TapeRowsBack>(this, model_->rows()));
    removeAllRows();
}

void TapeContainer::setRows(std::vector<TextRow> rows) {
    finishLoading();
    qint64 bytes = 0;
    for (const TextRow& r : rows)
        bytes += tapeRowBytes(r);
    // The rows put back and those printed since may together pass the tape's limits: the oldest go.
    const size_t drop = rowsBeyondLimits(rows, bytes, 0, 0);
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(drop));
    bytes_ = bytes;
    model_->setRows(std::move(rows));
    measureKeyColumn();
    fitColumns();
    followEnd_ = true;
    showNewestRow();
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
    finishLoading();
    QGuiApplication::clipboard()->setText(tapeClipboardText(model_->rows()));
    return true;
}

bool TapeContainer::buClear_MouseDown() {
    Global_Methods::PlaySound(kSoundPress);
    UndoHistory::Action action("Clear Tape");
    removeAllRowsUndoably();
    return true;
}

} // namespace Panels
