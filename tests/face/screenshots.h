#pragma once
// Tests save what they draw as PNG files in the build folder's screenshots/ folder, to be looked at.

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace TestScreenshots {

/// Saves a grab of the widget as screenshots/<name>.png beside the test executable; true when written.
inline bool save(QWidget& widget, const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace TestScreenshots
