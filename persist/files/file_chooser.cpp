/*
 * Asks the user for a file through Qt's dialogs, unless a chooser set with setFileChooser()
 * answers instead. Both dialogs open in startFolder() and end in chosen(), which records the
 * accepted file's folder for the next dialog of either kind. A cancelled one returns nullopt and
 * leaves that folder as it was.
 */
#include "persist/files/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace File_Actions {

namespace {

// The folder of the file last chosen in either dialog during this run; empty before the first choice.
QString& lastFolder() {
    static QString folder;
    return folder;
}

class DialogChooser : public FileChooser {
  public:
    std::optional<QString> openPath(const Ftypes::FileType& type) override {
        QFileDialog dialog(nullptr, QString(), startFolder());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(type.filter);
        if (!type.openTitle.isEmpty()) dialog.setWindowTitle(type.openTitle);
        return chosen(dialog);
    }
    std::optional<QString> savePath(const Ftypes::FileType& type, const QString& suggested) override {
        QFileDialog dialog(nullptr, QString(), startFolder());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(type.filter);
        // Drops the first character: ".txt" gives "txt", which the dialog appends to a name typed
        // without a suffix.
        dialog.setDefaultSuffix(type.extension.mid(1));
        if (!type.saveTitle.isEmpty()) dialog.setWindowTitle(type.saveTitle);
        dialog.selectFile(suggested);
        return chosen(dialog);
    }

  private:
    static std::optional<QString> chosen(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        lastFolder() = QFileInfo(path).absolutePath();
        return path;
    }
};

DialogChooser& dialogs() {
    static DialogChooser chooser;
    return chooser;
}

FileChooser*& installed() {
    static FileChooser* chooser = nullptr;
    return chooser;
}

} // namespace

QString startFolder() {
    // Never the folder the program was started from: that is wherever the desktop or the shell stood.
    const QString& last = lastFolder();
    // Checked at each call, since the folder may have been removed after the last choice.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

FileChooser& fileChooser() {
    return installed() ? *installed() : dialogs();
}

void setFileChooser(FileChooser* chooser) {
    // Only the pointer is kept, so the chooser must outlive its use; null brings the Qt dialogs
    // back.
    installed() = chooser;
}

} // namespace File_Actions
