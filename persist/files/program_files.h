#pragma once
// Program listings in and out of the calculator: the file menu's export and import, and the one routine
// that replaces program memory with a listing's text, which the viewer's paste shares.

#include <QString>

#include <string_view>

namespace File_Actions {

/// The one replacement of program memory by a listing (import and paste). A text that cannot be read
/// whole changes nothing and shows the error box naming its first unreadable line; returns whether the
/// program was replaced. The caller then ends entry and refreshes the face.
bool ReplaceProgramFromText(std::string_view text);

/// The listing of program memory, as Export and Copy Program give it.
QString ProgramText();

/// Asks where to save, proposing "Program.txt", and writes the listing there atomically. A cancelled dialog
/// does nothing; a failed write says why and leaves the old file whole.
void ProgramExport();

/// Asks for a listing file and replaces program memory with it (nothing when cancelled; a file that cannot
/// be read, or holds a line that cannot be, changes nothing and says why). The caller then ends entry and
/// refreshes the face.
void ProgramImport();

} // namespace File_Actions
