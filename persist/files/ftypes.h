#pragma once
// The program's file types: what the file dialogs filter by, and what they are titled.

#include <QString>

namespace Ftypes {

struct FileType {
    QString name;      // what the dialogs show
    QString extension; // with its dot
    QString filter;    // the dialogs' name filter; case-sensitive file systems need both spellings
    QString openTitle; // the open dialog's title; empty: the platform's own
    QString saveTitle; // the save dialog's title; empty: the platform's own
};

/// Plain text files (no dialog uses them).
const FileType& Text();
/// Memory files, ".t3k"; the suggested file name is "Memory.T3K", so the filter lists both cases.
const FileType& MemType();
/// Program listings, ".txt"; the suggested file name is "Program.txt".
const FileType& ProgramType();

} // namespace Ftypes
