#include "persist/files/file_chooser.h"

#include <QFileDialog>

namespace File_Actions {

namespace {

class DialogChooser : public FileChooser {
  public:
    std::optional<QString> openPath(const Ftypes::FileType& type) override {
        QFileDialog dialog;
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(type.filter);
        return chosen(dialog);
    }
    std::optional<QString> savePath(const Ftypes::FileType& type, const QString& suggested) override {
        QFileDialog dialog;
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(type.filter);
        dialog.setDefaultSuffix(type.extension.mid(1));
        dialog.selectFile(suggested);
        return chosen(dialog);
    }

  private:
    static std::optional<QString> chosen(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().constFirst();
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

FileChooser& fileChooser() {
    return installed() ? *installed() : dialogs();
}

void setFileChooser(FileChooser* chooser) {
    installed() = chooser;
}

} // namespace File_Actions
