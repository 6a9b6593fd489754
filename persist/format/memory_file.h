#pragma once
// Memory files (".t3k"): the parts of the calculator memory the user chose, and four settings, as one JSON
// object that can be opened again in this run or another.

#include "persist/format/json_form.h"

#include <string>
#include <string_view>
#include <vector>

namespace MemoryFile {

/// Which parts go into a memory file: one per tick of the save-selection window.
struct Parts {
    bool stk = true;  // "Stack Registers": STK
    bool regs = true; // "Storage Registers": REG and IDX
    bool mtx = true;  // "Matrix Registers": Mtx-A to Mtx-E
    bool prgm = true; // "Program Memory": PRG
    bool pref = true; // "Settings Data": SETT
    bool any() const { return stk || regs || mtx || prgm || pref; }
};

/// The memory file object for the chosen parts of the calculator state.
JsonForm::Json Build(const Parts& parts);

/// What a load did.
enum class LoadStatus {
    Loaded,    // every part present was applied (the program may have been refused, with its message)
    Refused,   // the identifier or the type was wrong: its message was shown, nothing changed
    Malformed, // the text or its structure was bad: nothing changed, `reason` says why
};

struct LoadResult {
    LoadStatus status = LoadStatus::Loaded;
    std::string reason;
    int ignored = 0;                       // entries skipped because the calculator could not hold them
    std::vector<std::string> ignoredNames; // the first few of them
};

/// The members a memory file has, three levels deep at most: a reader keeps these and names every other
/// member as ignored.
const JsonForm::Shape& shape();

/// Checks a whole memory file object and, when it is sound, applies it to the calculator: stack entries,
/// registers, I, the program (only for the "RPN" logic; else its message is shown and the rest goes on),
/// matrices A to E and the four settings. A file whose parts are of the wrong kind changes nothing.
/// reading, when given, is the report of the reading that gave doc: the members it passed over are counted
/// and named first among the ignored ones.
LoadResult Load(const JsonForm::Json& doc, const JsonForm::ReadReport* reading = nullptr);

/// Parses text and loads it as above; an empty text, or one that is not a JSON object, changes nothing. The
/// members the format does not have are ignored and counted with the others.
LoadResult LoadText(std::string_view text);

/// The warning for a load that ignored members, naming the first few, or the empty text when it ignored none.
std::string IgnoredWarning(const LoadResult& result);

} // namespace MemoryFile
