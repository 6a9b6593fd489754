#pragma once
// The files of the data folder (read at start-up, written at quit) and the memory files the user saves and
// opens through the file dialogs.

#include "face/gui_vars.h"
#include "persist/files/ftypes.h"
#include "persist/format/json_form.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace File_Actions {

/// The tape file's name in the data folder.
inline constexpr char kTapeFileName[] = "PaperData.txt";
/// The kind of the dated copies of a tape file that could not be read whole ("PaperData.txt.bak.<date>").
inline constexpr char kTapeBackupKind[] = "bak";

/// The data folder: the user's data folder, its child "OrvaneSoftware" and that folder's child "Orvane-T3K".
QString DataFolderPath();

/// Start-up, before the two files are read: sets Gui_Vars::AppFolder, creating both folder levels
/// when missing, and then runs RemoveLeftovers. A folder that cannot be created or read is reported once;
/// the run then reads nothing from it and writes nothing into it.
void FindDataFolder();

/// Removes from the data folder the temporary files that a write or a copy ended by a kill left there; they
/// carry a mark of their own, and no other file is touched. The one place of the clean-up: it runs only
/// while this run owns the folder, since another run's write may be under way there.
void RemoveLeftovers();

/// The box text of a quit-time failure: the fixed text and, when there is one, the system's reason.
QString QuitFailure(const char* text, const QString& reason);

/// Whether this run owns the data folder (true unless said otherwise): only its owner removes leftovers
/// there.
void SetOwnsDataFolder(bool owns);

/// False once FindDataFolder found the data folder unusable (true before it ran).
bool DataFolderUsable();

/// Start-up: applies "Settings.txt" over the factory settings when the file exists. A file that cannot be
/// read, is too large or holds no JSON object is copied to a dated "Settings.txt.bad.<date>_<time>" (the
/// newest five are kept), one message names the copy, and the factory settings stand; a file with members
/// the reader had to ignore is copied the same way, and one warning names the copy.
void ReadSettings();

/// Start-up: the same for "Memory.txt" over the cleared memory ("Memory.txt.bad.<date>_<time>"). A file whose
/// matrices the store could not hold is refused whole the same way.
void ReadMemory();

/// The closing step: writes "Settings.txt", then "Memory.txt", each replacing its file atomically, and
/// returns "Error Saving 'Settings'" and "Error Saving 'Memory'", each with the system's reason, for the
/// writes that failed, for the caller
/// to report once every file has been tried. Only a file that this run has read, or found missing, is
/// replaced: one not read yet is left as it is, and one that could be neither read nor copied aside is left
/// as it is and reported as a failure. Never cancels the quit.
QStringList SaveAtQuit();

/// The JSON object of a file the user chooses in the open dialog; nothing when the dialog was cancelled (no
/// message) or the file could not be read or parsed (an empty file included; its message was shown). With a
/// shape, only the members it keeps are read, and reading tells which were passed over.
std::optional<JsonForm::Json> FileLoad(const Ftypes::FileType& type, const JsonForm::Shape* shape = nullptr,
                                       JsonForm::ReadReport* reading = nullptr);

enum class SaveOutcome { Written, Cancelled, Failed };

/// Asks where to save, proposing `suggested`, and writes doc's compact text there atomically. A cancelled
/// dialog writes nothing and says nothing; a failed write shows its reason, and the old file stays whole.
SaveOutcome FileSave(const Ftypes::FileType& type, const QString& suggested, const JsonForm::Json& doc);

/// Opens a memory file and applies it (nothing when cancelled; a damaged file changes nothing and says why).
/// The caller then ends entry and refreshes the face.
void MemoryLoad();

} // namespace File_Actions
