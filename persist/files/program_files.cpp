/*
 * Moves program listings between program memory and a file or a caller's text. Import reads the
 * chosen file's bytes and hands them to the routine that parses first and replaces memory last;
 * export turns memory into a listing for StoredFile to write. Cancelling the dialog ends either
 * path silently.
 */
#include "persist/files/program_files.h"

#include "engine/face_services.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "persist/files/file_chooser.h"
#include "persist/files/ftypes.h"
#include "persist/files/stored_file.h"
#include "persist/format/file_limits.h"
#include "persist/format/program_listing.h"

#include <QFileInfo>

namespace File_Actions {

namespace {

const QString kSuggestedName = QStringLiteral("Program.txt");

void message(const QString& text) {
    Ports::host().messageBox(text.toStdString());
}

bool blank(std::string_view text) {
    // Empty text counts as blank too: "\r\n" is blank, "\r\n1" is not.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

bool ReplaceProgramFromText(std::string_view text) {
    // An empty clipboard or file is no program: it must not clear the one in memory.
    const ProgramListing::ReadResult r =
        blank(text) ? ProgramListing::ReadResult{false, {}, "the text holds no program", 0}
                    : ProgramListing::Read(text);
    if (!r.ok) {
        Global_Variables::SetError("Program Not Replaced", r.error);
        Global_Methods::ShowErrorMessage();
        return false;
    }
    ProgramListing::Replace(r.program);
    return true;
}

QString ProgramText() {
    return QString::fromStdString(ProgramListing::WriteMemory());
}

void ProgramExport() {
    const std::optional<QString> path = fileChooser().savePath(Ftypes::ProgramType(), kSuggestedName);
    if (!path) return;
    const StoredFile::WriteResult written =
        StoredFile::write(*path, QByteArray::fromStdString(ProgramListing::WriteMemory()));
    if (!written.ok)
        message(
            QStringLiteral("Can't save the file '%1': %2.").arg(QFileInfo(*path).fileName(), written.reason));
}

void ProgramImport() {
    const std::optional<QString> path = fileChooser().openPath(Ftypes::ProgramType());
    if (!path) return;
    const StoredFile::ReadResult file = StoredFile::read(*path, FileLimits::kListingFileCap);
    if (file.status != StoredFile::ReadResult::Read) {
        // A missing file comes back with an empty reason, so the wording is supplied here.
        const QString reason = file.status == StoredFile::ReadResult::Missing
                                   ? QStringLiteral("it does not exist")
                                   : file.reason;
        // One arg call fills both places, so a file named "a%2.txt" keeps its "%2".
        message(QStringLiteral("Can't open the file '%1': %2.").arg(QFileInfo(*path).fileName(), reason));
        return;
    }
    // The view borrows file.bytes, which lives until this function returns. The result can be
    // dropped, since a refusal has already shown its error box.
    ReplaceProgramFromText(std::string_view(file.bytes.constData(), static_cast<size_t>(file.bytes.size())));
}

} // namespace File_Actions
