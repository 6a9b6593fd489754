#pragma once
// The open and save file dialogs behind one interface, so that tests choose a path (or cancel) without a
// dialog.

#include "persist/files/ftypes.h"

#include <QString>

#include <optional>

namespace File_Actions {

class FileChooser {
  public:
    virtual ~FileChooser() = default;
    /// The file the user chose to open, filtered to type; nothing when the dialog was cancelled. Blocks.
    virtual std::optional<QString> openPath(const Ftypes::FileType& type) = 0;
    /// Where the user chose to save, proposing the suggested name; nothing when cancelled. Blocks.
    virtual std::optional<QString> savePath(const Ftypes::FileType& type, const QString& suggested) = 0;
};

/// The folder both file dialogs open in: the folder of the file last chosen in either of them during this
/// run, or the home folder before the first choice (or when that folder has gone).
QString startFolder();

/// The chooser in force: the platform's file dialogs until another is installed.
FileChooser& fileChooser();
/// Installs a chooser; nullptr restores the file dialogs. The chooser must outlive its use.
void setFileChooser(FileChooser* chooser);

} // namespace File_Actions
