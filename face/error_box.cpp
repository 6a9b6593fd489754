/*
 * Joins an error's title and message into one text and hands it to the presenter, which by default
 * is a blocking message box.
 */
#include "face/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QString fromUtf8(std::string_view s) {
    // The size is passed because a string_view need not end in a null.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

ErrorBox::ErrorBox(Presenter present) : present_(std::move(present)) {}

void ErrorBox::show(std::string_view title, std::string_view message) const {
    // With an empty presenter, show() does nothing.
    if (present_) present_(messageText(title, message));
}

QString ErrorBox::messageText(std::string_view title, std::string_view message) {
    return fromUtf8(title) + QLatin1Char('\n') + fromUtf8(message);
}

void ErrorBox::modalBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.addButton(QStringLiteral("Ok"), QMessageBox::RejectRole);
    box.exec();
}
