#pragma once
// Takes the URLs the application asks the system to open, so no browser or mail program starts in tests.

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <vector>

class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    UrlCatcher() {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QString> opened;

  public slots:
    void open(const QUrl& url) { opened.push_back(url.toString()); }
};
