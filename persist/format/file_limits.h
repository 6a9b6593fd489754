#pragma once
// The limits that the writers and the readers of the stored files share. Whatever state the calculator can
// reach writes a file that its reader accepts, with room to spare: the largest written file is bounded from
// the calculator's own limits below, and each reader's cap is at least twice that bound.

#include "ground/state.h"
#include "numeric/matrix_store.h"

#include <cstdint>

namespace FileLimits {

/// Program lines longer than this are no step code the calculator writes; readers ignore them.
constexpr int64_t kMaxStepCodeLength = 64;

/// The longest number of the saved value form: sign, digit, ".", fifteen decimals, "E", sign, three digits.
constexpr int64_t kMaxNumberText = 23;
/// One matrix element in a written file: its number and the escaped TAB or CR after it ("\t", "\r").
constexpr int64_t kMaxElementBytes = kMaxNumberText + 2;
/// Everything of the state file but the matrix elements, far above what it can hold: the 119 fixed entries
/// and 1000 program entries of at most kMaxStepCodeLength characters, each escaped at six bytes a character,
/// and the heads of the matrices of every letter the reader takes.
constexpr int64_t kMaxStateBytesBesidesElements = 1 << 20;
/// The largest state file or memory file the calculator can write.
constexpr int64_t kMaxStateFileBytes =
    kMaxStateBytesBesidesElements + Matrix_Fns::kMaxStoreElements * kMaxElementBytes;
/// What the readers of "Memory.txt" and of memory files take: twice the largest written file, so that a file
/// edited by hand, with blanks and line breaks, still loads.
constexpr int64_t kStateFileCap = 2 * kMaxStateFileBytes;

/// A listing of 999 steps is some 40 KB; a larger file is no listing.
constexpr int64_t kListingFileCap = 1 << 20;

/// "Settings.txt" is a few hundred bytes (the key table a few kilobytes); anything past this is no file of
/// ours.
constexpr int64_t kSettingsFileCap = 1 << 20;

/// The tape keeps its newest rows: at most this many, and at most kTapeMaxBytes of file text. Older rows are
/// dropped as new ones are printed.
constexpr int64_t kTapeMaxRows = 500'000;
constexpr int64_t kTapeMaxBytes = 32LL << 20;
/// What the tape file's reader takes: twice what the tape writes.
constexpr int64_t kTapeFileCap = 2 * kTapeMaxBytes;
/// A row read from the file keeps at most this many characters, far more than any row the calculator
/// prints: a damaged or hostile file cannot make every repaint and every quit measure and write megabytes.
constexpr int64_t kTapeRowMaxChars = 4096;

} // namespace FileLimits
