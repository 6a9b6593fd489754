#pragma once
// The files of the data folder (read at start-up, written at quit) and the memory files the user saves and
// opens through the file dialogs.

#include "persist/files/ftypes.h"
#include "persist/format/json_form.h"

#include <QString>

#include <optional>

namespace File_Actions {

/// The data folder: the user's data folder, its child "OrvaneSoftware" and that folder's child "Orvane-T3K".
QString DataFolderPath();

/// Start-up: sets Global_Variables::AppFolder, creating both folder levels when missing. A folder that
/// cannot be created is not reported here; the writes at quit report it.
void FindDataFolder();

/// Start-up: applies "Settings.txt" over the factory settings when the file exists. A file that cannot be
/// read, is too large or holds no JSON object is copied to "Settings.txt.bad", one message says so, and the
/// factory settings stand; members the reader had to ignore give one warning.
void ReadSettings();

/// Start-up: the same for "Memory.txt" over the cleared memory ("Memory.txt.bad" for a bad file).
void ReadMemory();

/// The closing step: writes "Settings.txt", then "Memory.txt", each replacing its file atomically, and shows
/// "Error Saving 'Settings'" or "Error Saving 'Memory'" for a write that failed (the next write still runs).
/// A start-up file that could be neither read nor copied aside is left as it is. Never cancels the quit.
void SaveAtQuit();

/// The JSON object of a file the user chooses in the open dialog; nothing when the dialog was cancelled (no
/// message) or the file could not be read or parsed (an empty file included; its message was shown).
std::optional<JsonForm::Json> FileLoad(const Ftypes::FileType& type);

enum class SaveOutcome { Written, Cancelled, Failed };

/// Asks where to save, proposing `suggested`, and writes doc's compact text there atomically. A cancelled
/// dialog shows the pending error "File Error" / "Can't save the '<suggested>' file"; a failed write shows
/// its reason, and the old file stays whole.
SaveOutcome FileSave(const Ftypes::FileType& type, const QString& suggested, const JsonForm::Json& doc);

/// Opens a memory file and applies it (nothing when cancelled; a damaged file changes nothing and says why).
/// The caller then ends entry and refreshes the face.
void MemoryLoad();

} // namespace File_Actions
