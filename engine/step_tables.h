#pragma once
// The one table of stored steps: the code of each program step, how the listing writes it and the handler
// that runs it. The operations provide the rows and install them at start-up (Calculator::InitCore); the
// executor, the listing and the key dispatcher all read them through here, so the three cannot disagree.

#include "ground/program_line.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Calculator::StepTables {

using Handler = StepHandler;

/// In a row's code: a field that takes any text (the argument of "44|#", "42|21|#", the key of "42|#|#").
inline constexpr std::string_view kAnyArgument = "#";

/// How the listing writes a step's last field after the row's own text.
enum class ArgForm : uint8_t {
    None,     ///< nothing is written
    Digit,    ///< "[ " + the code as stored + " ]" (the digit steps)
    Branch,   ///< GTO and GSB: A..E and I by name, anything else as stored
    Register, ///< STO n and RCL n: A..E, (i), I, RESULT and RAN# by name, anything else as stored
    Step,     ///< three-field steps: A..E, (i) and I by name, anything else as stored
    Hyp,      ///< HYP and HYP⁻¹: the name of the function (SIN, COS, TAN), or nothing
};

/// What a handler reads of parVal, when the executor may leave it unwritten. A handler that reads it less
/// than always writes no program line and, with printing off, reads nothing of parVal before its end of
/// entry (which empties parVal): the executor then writes parVal after the handler, where it did not end
/// entry, and the state is the same.
enum class ArgUse : uint8_t {
    Always,         ///< the handler reads parVal
    UnlessRegister, ///< a plain register argument is read from the decoded step; parVal only for the tape
    OnlyForTape,    ///< parVal only names the step on the tape
    /// The handler reads the argument from its line (RunningArgument) on its common path, and has it
    /// written into parVal (WriteArgumentNow) before any other path reads parVal
    OnDemand,
};

/// One row of the table.
struct StepDef {
    std::string_view code;    ///< "20", "42|34", "44|#", "42|21|#": kAnyArgument stands for any text
    std::string_view listing; ///< the key names the listing writes before the argument
    ArgForm arg = ArgForm::None;
    Handler run = nullptr; ///< nullptr: the listing names the step, the executor refuses it
    bool jumps = false;    ///< GTO and GSB make their line current themselves: the executor does not advance
    ArgUse argUse = ArgUse::Always;
    /// The step's fast path (see FastHandler), or nullptr. With ArgUse::UnlessRegister it serves a plain
    /// register argument only.
    FastHandler fast = nullptr;
};

using Decoded = DecodedStep;

/// The rows, indexed by code for the decoding and the listing.
class Index {
  public:
    Index() = default;
    explicit Index(std::span<const StepDef> rows);

    /// The rows the index was built from.
    std::span<const StepDef> rows() const { return rows_; }
    /// The row of an exact code ("42|21|#", "44|#", "20"), or nullptr.
    const StepDef* find(std::string_view code) const;
    /// What the executor does with a line's text. One field: the key code read as a number; two and three
    /// fields: the code as stored, the plain register forms ("44|#", "45|#") serving every other argument.
    Decoded decode(std::string_view text) const;
    /// The row the listing writes a code with: as decode, but every field read as a number, and a
    /// shift's catch-all row ("42|#", "42|#|#") for a key it does not know. nullptr: the listing is "Error".
    /// `last` receives the field the row's ArgForm writes.
    const StepDef* listingRow(std::string_view text, std::string_view& last) const;

  private:
    std::span<const StepDef> rows_;
    std::unordered_map<std::string_view, const StepDef*> byCode_;
};

/// Installs the rows (kept by reference: they must live as long as the program) and forgets every
/// decoded line.
void Install(std::span<const StepDef> rows);
/// The installed rows, indexed (empty before Install: every step is then refused).
const Index& Installed();

using Table = std::unordered_map<std::string_view, Handler>;

/// Views of the installed rows by shape, for tests and fuzzers: the key field of each row with a handler
/// ("20" among the one-field steps, "34" among "42|k", "21" among "42|k|#"; kAnyArgument for "44|#").
Table oneField();
Table f2();
Table g2();
Table sto2();
Table rcl2();
Table f3();
Table g3();
Table sto3();
Table rcl3();
Table user3();

} // namespace Calculator::StepTables
