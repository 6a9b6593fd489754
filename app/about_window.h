#pragma once
// The about window: the application's icon, its name and version, a line on what it is, a link to the help
// web page, a link that writes a mail to the support address, and a Close button, one above the other in
// the middle as a desktop's about boxes stand. A fixed-size modal dialog without title-bar buttons.

#include <QDialog>
#include <QLabel>

class QPushButton;

/// A label that acts as a link: the pointing hand over it, the key clicks on press and release, and a
/// call when the release ends a press that began on it (wherever the pointer is then).
class LinkLabel : public QLabel {
  public:
    /// A link showing text; open is called on a release that ends a press on it.
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> open);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    std::function<void()> open_;
    bool pressed_ = false;
};

class WAbout : public QDialog {
  public:
    /// The address of the product's web site shown by the web link.
    static constexpr const char* kWebSite = "https://orvane-t3k.example";
    /// The support mail address shown by the mail link.
    static constexpr const char* kSupportMail = "support@orvane-t3k.example";
    /// The line under the title that says what the application is.
    static constexpr const char* kDescription = "Programmable scientific RPN calculator";

    /// The about window that is open, or a fresh one (hidden) when none is.
    static WAbout* instance();

    /// The application's icon above the title.
    QWidget* appIcon() const { return appIcon_; }
    QLabel* lbTitle() const { return lbTitle_; }
    QLabel* lbDescription() const { return lbDescription_; }
    QLabel* urlHome2() const { return urlHome2_; }
    QLabel* MailSupport() const { return mailSupport_; }
    QPushButton* buClose() const { return buClose_; }

    /// Closes the window.
    void buClose_Action();
    /// The web link's release: the help web page in the browser.
    void urlHome2_MouseUp();
    /// The mail link's release: a mail to the support address.
    void MailSupport_MouseUp();

  private:
    WAbout();
    void Event_Open();

    QWidget* appIcon_ = nullptr;
    QLabel* lbTitle_ = nullptr;
    QLabel* lbDescription_ = nullptr;
    LinkLabel* urlHome2_ = nullptr;
    LinkLabel* mailSupport_ = nullptr;
    QPushButton* buClose_ = nullptr;
};
