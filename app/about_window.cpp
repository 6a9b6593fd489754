/*
 * Builds the about dialog and opens its links. WAbout::instance() hands out the one window,
 * remembered in openWindow, which turns null once the closed window is deleted. The constructor
 * places every child by a fixed rectangle and ends with Event_Open(), which needs the title label
 * to exist. A LinkLabel turns a press and its release into a call of the function it was given,
 * which leads back to a WAbout handler that passes an address to the desktop.
 */
#include "app/about_window.h"

#include "app/app.h"
#include "engine/face_services.h"
#include "face/gui_vars.h"
#include "ground/globals.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 310;
constexpr int kTitleSize = 24;
constexpr int kDescriptionSize = 14;
const QColor kDescriptionColour(80, 80, 80);
// Top to bottom: the icon, the title and the description, then the links and the button at their own places.
constexpr int kIconSize = 64;
// Centred: (450 - 64) / 2 = 193 px on either side. The icon ends at 16 + 64 = 80, 6 px above the
// title.
constexpr QRect kIconRect{(kWidth - kIconSize) / 2, 16, kIconSize, kIconSize};
constexpr QRect kTitleRect{20, 86, 410, 38};
constexpr QRect kDescriptionRect{20, 126, 410, 22};
constexpr int kLinkSize = 18;
constexpr int kButtonSize = 14;
constexpr QColor kLinkColour{0, 127, 255};
constexpr int64_t kPressClick = 0;
constexpr int64_t kReleaseClick = 1;

QPointer<WAbout> openWindow;

/// The application's icon, drawn from the picture of the size that the screen's pixels need.
class IconView : public QWidget {
  public:
    explicit IconView(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        App::appIcon().paint(&p, rect());
    }
};

// Sizes in pixels rather than points keep the text in step with the fixed rectangles whatever the
// screen's font resolution: the 24 px title has 38 px of height.
QFont fontOf(int pixelSize, bool bold, bool underline) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

} // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent, std::function<void()> open)
    : QLabel(text, parent), open_(std::move(open)) {
    setFont(fontOf(kLinkSize, true, true));
    setAlignment(Qt::AlignCenter);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kLinkColour);
    setPalette(pal);
    // The hand over the link itself, not an application-wide cursor that could outlive the window.
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent* e) {
    Global_Methods::PlaySound(kPressClick);
    pressed_ = true;
    e->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (!pressed_) return;
    // Cleared before the call, so that a second release arriving while open_ runs does not call it
    // again.
    pressed_ = false;
    Global_Methods::PlaySound(kReleaseClick);
    if (open_) open_();
}

WAbout* WAbout::instance() {
    if (!openWindow) openWindow = new WAbout;
    return openWindow;
}

WAbout::WAbout() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName("WAbout");
    // No parent owns the dialog, so closing it has to free it; its child widgets go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    // A quit from a signal rejects visible modal dialogs only, so this also lets it close the
    // window.
    setModal(true);
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QString());
    appIcon_ = new IconView(this);
    appIcon_->setObjectName("appIcon");
    appIcon_->setGeometry(kIconRect);
    lbTitle_ = new QLabel(this);
    lbTitle_->setObjectName("lbTitle");
    lbTitle_->setGeometry(kTitleRect);
    lbTitle_->setFont(fontOf(kTitleSize, true, false));
    lbTitle_->setAlignment(Qt::AlignCenter);
    QPalette black = lbTitle_->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lbTitle_->setPalette(black);
    lbDescription_ = new QLabel(kDescription, this);
    lbDescription_->setObjectName("lbDescription");
    lbDescription_->setGeometry(kDescriptionRect);
    lbDescription_->setFont(fontOf(kDescriptionSize, false, false));
    lbDescription_->setAlignment(Qt::AlignCenter);
    QPalette grey = lbDescription_->palette();
    grey.setColor(QPalette::WindowText, kDescriptionColour);
    lbDescription_->setPalette(grey);
    urlHome2_ = new LinkLabel(kWebSite, this, [this] { urlHome2_MouseUp(); });
    urlHome2_->setObjectName("urlHome2");
    urlHome2_->setGeometry(30, 176, 390, 25);
    mailSupport_ = new LinkLabel(kSupportMail, this, [this] { MailSupport_MouseUp(); });
    mailSupport_->setObjectName("MailSupport");
    mailSupport_->setGeometry(30, 210, 390, 25);
    buClose_ = new QPushButton("Close", this);
    buClose_->setObjectName("buClose");
    // Ends at 350 + 80 = 430 and 275 + 25 = 300, leaving 20 px to the right edge and 10 px below.
    buClose_->setGeometry(350, 275, 80, 25);
    buClose_->setFont(fontOf(kButtonSize, false, false));
    connect(buClose_, &QPushButton::clicked, this, [this] { buClose_Action(); });
    Event_Open();
}

void WAbout::Event_Open() {
    lbTitle_->setText(QString::fromStdString(Global_Variables::appName) + " v" + App::kVersionText);
}

void WAbout::buClose_Action() {
    close();
}

void WAbout::urlHome2_MouseUp() {
    // The label shows kWebSite while the page opened comes from Gui_Vars::appWebPage, so a change
    // to one does not reach the other.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(Gui_Vars::appWebPage)));
}

void WAbout::MailSupport_MouseUp() {
    QDesktopServices::openUrl(QUrl(QString("mailto:") + kSupportMail));
}
