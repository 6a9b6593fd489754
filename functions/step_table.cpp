/*
 * Maps each stored step code to its label, argument form and handler, in one constant array that
 * other code reaches through a span. Fields of a code are separated by "|", and "#" stands for a
 * field without a fixed value: "45|#" serves the RCL arguments that have no row of their own,
 * while "45|49" has one. A row with a null handler gives the listing a name but runs nothing. Some
 * rows add a fast handler beside the ordinary one. InitCore has to install the array before the
 * first step runs.
 */
#include "functions/step_table.h"

// One include per module of handlers.
#include "engine/arith_keys.h"
#include "engine/branching.h"
#include "engine/entry.h"
#include "engine/executor.h"
#include "engine/stack.h"
#include "engine/stats_keys.h"
#include "functions/f/complex_entry.h"
#include "functions/f/display_format.h"
#include "functions/f/f_functions.h"
#include "functions/f/integrate.h"
#include "functions/f/labels_clears.h"
#include "functions/f/loop_counters.h"
#include "functions/f/matrix_keys.h"
#include "functions/f/perm_random.h"
#include "functions/f/regression.h"
#include "functions/f/solve.h"
#include "functions/f/to_rect.h"
#include "functions/g/angle_modes.h"
#include "functions/g/clear_x.h"
#include "functions/g/cond_tests.h"
#include "functions/g/flags.h"
#include "functions/g/g_functions.h"
#include "functions/g/percent_comb.h"
#include "functions/g/rtn.h"
#include "functions/g/stack_ops.h"
#include "functions/g/stats.h"
#include "functions/storage/recall.h"
#include "functions/storage/register_arith.h"
#include "functions/storage/result_ran.h"
#include "functions/storage/stats_recall.h"
#include "functions/storage/sto.h"
#include "functions/storage/sto_rcl_g.h"
#include "functions/storage/sto_rcl_matrix.h"
#include "functions/storage/user_elements.h"

#include <string_view>

namespace Calculator {

namespace {

using StepTables::ArgForm;
using StepTables::StepDef;

// The digits live in static storage, so a one-character view cut from here stays valid after
// digitStep returns.
constexpr std::string_view kDigits = "0123456789";

// A digit step keys its digit; a stored "07" or "7.5" must not reach number entry as typed.
template <size_t D> void digitStep() {
    // The handlers in the table take no parameters, so the digit is fixed as a template argument:
    // digitStep<7> passes "7" whatever text the program line holds. D must stay within 0 to 9,
    // since substr gives an empty view at 10 and throws beyond it.
    Key0_9(kDigits.substr(D, 1));
}

// For codes that are complete in themselves, such as "11" or "43|26". The error rows such as
// "43|#" use it too, as they have no handler that could read an argument.
constexpr auto N = ArgForm::None;
// Used by the ten digit rows, whose single field is both the key and its value.
constexpr auto Digit = ArgForm::Digit;
// Used by GTO and GSB, whose second field is a label and not a register.
constexpr auto Branch = ArgForm::Branch;
// Used by the two-field STO and RCL codes, including rows with a fixed argument such as "44|26".
constexpr auto Reg = ArgForm::Register;
// The argument is the last of three fields, as in "42|7|#"; in the USER rows the first field is
// "U" and the argument is still the third.
constexpr auto Arg = ArgForm::Step;
// Kept apart from Step for "42|22|#" and "43|22|#", although their codes have the same three-field
// shape.
constexpr auto Hyp = ArgForm::Hyp;
constexpr bool kJumps = true;
// StepDef is filled by position, so a row that names an argument use or a fast handler must spell
// out this value first. Shorter rows leave the remaining members at their defaults.
constexpr bool kAdvances = false;
// The handlers that read a plain register from the decoded step, or name the argument only on the tape.
constexpr auto UnlessRegister = StepTables::ArgUse::UnlessRegister;
constexpr auto OnlyForTape = StepTables::ArgUse::OnlyForTape;
// Used by GTO; GSB is a Branch row as well but leaves this member at its default.
constexpr auto OnDemand = StepTables::ArgUse::OnDemand;
// Appears in rows without an argument, such as "10", because the fast handler comes after it in
// the initializer.
constexpr auto Always = StepTables::ArgUse::Always;

// clang-format off
const StepDef kRows[] = {
    // One field: the digits and the unshifted keys.
    {"0", "", Digit, digitStep<0>}, {"1", "", Digit, digitStep<1>}, {"2", "", Digit, digitStep<2>},
    {"3", "", Digit, digitStep<3>}, {"4", "", Digit, digitStep<4>}, {"5", "", Digit, digitStep<5>},
    {"6", "", Digit, digitStep<6>}, {"7", "", Digit, digitStep<7>}, {"8", "", Digit, digitStep<8>},
    {"9", "", Digit, digitStep<9>},
    {"10", "[ \u00F7 ]", N, Key10, kAdvances, Always, FastKey10},
    {"11", "[\u221Ax]", N, Key11},
    {"12", "[e\u02E3]", N, Key12},
    {"13", "[10\u02E3]", N, Key13},
    {"14", "[y\u02E3]", N, Key14},
    {"15", "[1/X]", N, Key15},
    {"16", "[CHS]", N, Key16},
    {"20", "[ x ]", N, Key20, kAdvances, Always, FastKey20},
    {"23", "[SIN]", N, Key23},
    {"24", "[COS]", N, Key24},
    {"25", "[TAN]", N, Key25},
    {"26", "[EXX]", N, Key26},
    {"30", "[ - ]", N, Key30, kAdvances, Always, FastKey30},
    {"31", "[R/S]", N, Key31},
    {"33", "[R\u2193]", N, Key33, kAdvances, Always, FastKey33},
    {"34", "[X\u21C4Y]", N, Key34, kAdvances, Always, FastKey34},
    {"36", "[ENTER]", N, Key36},
    {"40", "[ + ]", N, Key40, kAdvances, Always, FastKey40},
    {"48", "[ \u2022 ]", N, Key48},
    {"49", "[\u2211+]", N, Key49},

    // GTO and GSB take any label; they make the line current themselves.
    {"22|#", "[GTO] ", Branch, Key22, kJumps, OnDemand, FastKey22},
    {"32|#", "[GSB] ", Branch, Key32, kJumps},

    // f and a key.
    {"42|0", "[ f ][X!]", N, Key4200},
    {"42|1", "[ f ][\u2192R]", N, Key4201},
    {"42|2", "[ f ][\u2192HMS]", N, Key4202},
    {"42|3", "[ f ][\u2192RAD]", N, Key4203},
    // f A .. f E are stored as GSB; the listing still names these codes, which no key stores.
    {"42|11", "[ f ][ A ]", N, nullptr},
    {"42|12", "[ f ][ B ]", N, nullptr},
    {"42|13", "[ f ][ C ]", N, nullptr},
    {"42|14", "[ f ][ D ]", N, nullptr},
    {"42|15", "[ f ][ E ]", N, nullptr},
    {"42|25", "[ f ][ I ]", N, Key4225},
    {"42|30", "[ f ][Re\u21C4Im]", N, Key4230},
    {"42|31", "[ f ][PSE]", N, Key4231},
    {"42|32", "[ f ]Clear [ \u2211 ]", N, Key4232},
    {"42|34", "[ f ]Clear [REG]", N, Key4234},
    {"42|36", "[ f ][RAN#]", N, Key4236},
    {"42|40", "[ f ][Py,x]", N, Key4240},
    {"42|44", "[ f ][FRAC]", N, Key4244},
    {"42|48", "[ f ][ \u00DD,r ]", N, Key4248},
    {"42|49", "[ f ][ L.R. ]", N, Key4249},
    {"42|#", "[ f ]Error", N, nullptr},

    // g and a key.
    {"43|0", "[ g ][ \u1E8D ]", N, Key4300},
    {"43|1", "[ g ][\u2192P]", N, Key4301},
    {"43|2", "[ g ][\u2192H]", N, Key4302},
    {"43|3", "[ g ][\u2192DEG]", N, Key4303},
    {"43|7", "[ g ][DEG]", N, Key4307},
    {"43|8", "[ g ][RAD]", N, Key4308},
    {"43|9", "[ g ][GRAD]", N, Key4309},
    {"43|10", "[ g ][X\u2264Y?]", N, Key4310, kAdvances, Always, FastKey4310},
    {"43|11", "[ g ][ x\u00B2 ]", N, Key4311},
    {"43|12", "[ g ][LN]", N, Key4312},
    {"43|13", "[ g ][LOG]", N, Key4313},
    {"43|14", "[ g ][ % ]", N, Key4314},
    {"43|15", "[ g ][\u2206%]", N, Key4315},
    {"43|16", "[ g ][ABS]", N, Key4316},
    {"43|20", "[ g ][X=0?]", N, Key4320, kAdvances, Always, FastKey4320},
    {"43|23", "[ g ][SIN\u207B\u00B9]", N, Key4323},
    {"43|24", "[ g ][COS\u207B\u00B9]", N, Key4324},
    {"43|25", "[ g ][TAN\u207B\u00B9]", N, Key4325},
    {"43|26", "[ g ][ \u03C0 ]", N, Key4326},
    {"43|32", "[ g ][RTN]", N, Key4332},
    {"43|33", "[ g ][R\u2191]", N, Key4333},
    {"43|34", "[ g ][RND]", N, Key4334},
    {"43|35", "[ g ][CLX]", N, Key4335},
    {"43|36", "[ g ][LSTx]", N, Key4336},
    {"43|40", "[ g ][Cy,x]", N, Key4340},
    {"43|44", "[ g ][INT]", N, Key4344},
    {"43|48", "[ g ][ s ]", N, Key4348},
    {"43|49", "[ g ][\u2211-]", N, Key4349},
    {"43|#", "[ g ]Error", N, nullptr},

    // STO and RCL of a register; the plain forms serve every argument without a row of its own.
    {"44|#", "[STO] ", Reg, Key44, kAdvances, UnlessRegister, FastKey44},
    {"44|26", "[STO] ", Reg, Key4426},
    {"44|36", "[STO] ", Reg, Key4436},
    {"45|#", "[RCL] ", Reg, Key45, kAdvances, UnlessRegister, FastKey45},
    {"45|26", "[RCL] ", Reg, Key4526},
    {"45|36", "[RCL] ", Reg, Key4536},
    {"45|49", "[RCL] ", Reg, Key4549},

    // f, a key and its argument.
    {"42|4|#", "[ f ][X\u21C4] ", Arg, Key4204},
    {"42|5|#", "[ f ][DSE] ", Arg, Key4205, kAdvances, UnlessRegister, FastKey4205},
    {"42|6|#", "[ f ][ISG] ", Arg, Key4206, kAdvances, UnlessRegister, FastKey4206},
    {"42|7|#", "[ f ][FIX] ", Arg, Key4207},
    {"42|8|#", "[ f ][SCI] ", Arg, Key4208},
    {"42|9|#", "[ f ][ENG] ", Arg, Key4209},
    {"42|10|#", "[ f ][SOLVE] ", Arg, Key4210},
    {"42|16|#", "[ f ][MATRIX] ", Arg, Key4216},
    {"42|20|#", "[ f ][\u222By,x] ", Arg, Key4220},
    {"42|21|#", "[ f ][ LBL ] ", Arg, Key4221, kAdvances, OnlyForTape, FastKey4221},
    {"42|22|#", "[ f ][HYP] ", Hyp, Key4222},
    {"42|23|#", "[ f ][DIM] ", Arg, Key4223},
    {"42|26|#", "[ f ][RESULT] ", Arg, Key4226},
    {"42|#|#", "[ f ]Error", N, nullptr},

    // g, a key and its argument.
    {"43|4|#", "[ g ][SF] ", Arg, Key4304},
    {"43|5|#", "[ g ][CF] ", Arg, Key4305},
    {"43|6|#", "[ g ][FS?] ", Arg, Key4306},
    {"43|22|#", "[ g ][HYP\u207B\u00B9] ", Hyp, Key4322},
    {"43|30|#", "[ g ][TEST] ", Arg, Key4330},
    {"43|#|#", "[ g ]Error", N, nullptr},

    // Register arithmetic, matrices and the g forms of STO and RCL.
    {"44|10|#", "[STO] [ \u00F7 ] ", Arg, Key4410, kAdvances, UnlessRegister, FastKey4410},
    {"44|20|#", "[STO] [ x ] ", Arg, Key4420, kAdvances, UnlessRegister, FastKey4420},
    {"44|30|#", "[STO] [ - ] ", Arg, Key4430, kAdvances, UnlessRegister, FastKey4430},
    {"44|40|#", "[STO] [ + ] ", Arg, Key4440, kAdvances, UnlessRegister, FastKey4440},
    {"44|43|#", "[STO] [ g ]", Arg, Key4443},
    {"44|16|#", "[STO] ", Arg, Key4416},
    {"44|#|#", "[STO] ", Arg, nullptr},
    {"45|10|#", "[RCL] [ \u00F7 ] ", Arg, Key4510, kAdvances, UnlessRegister, FastKey4510},
    {"45|20|#", "[RCL] [ x ] ", Arg, Key4520, kAdvances, UnlessRegister, FastKey4520},
    {"45|30|#", "[RCL] [ - ] ", Arg, Key4530, kAdvances, UnlessRegister, FastKey4530},
    {"45|40|#", "[RCL] [ + ] ", Arg, Key4540, kAdvances, UnlessRegister, FastKey4540},
    {"45|43|#", "[RCL] [ g ]", Arg, Key4543},
    {"45|16|#", "[RCL] ", Arg, Key4516},
    {"45|23|#", "[RCL] ", Arg, Key4523},
    {"45|#|#", "[RCL] ", Arg, nullptr},

    // USER mode: STO and RCL of a matrix element, advancing R0 and R1.
    {"U|44|#", "[USER][STO] ", Arg, KeyU44},
    {"U|45|#", "[USER][RCL] ", Arg, KeyU45},
    {"U|#|#", "[USER]", Arg, nullptr},
};
// clang-format on

} // namespace

// The span refers to the static array itself, so it stays valid for the whole run and nothing is
// copied. The order of rows is no order of precedence: "44|#" stands before "44|26", so a reader
// that took the first match from the top would run Key44 where Key4426 is meant. A lookup has to
// prefer the exact code.
std::span<const StepTables::StepDef> StepRows() {
    return kRows;
}

void InitCore() {
    // Compares the address of the installed rows, not their contents. A second call finds kRows
    // already in place and skips the install, while a different table installed in the meantime is
    // replaced by this one.
    if (StepTables::Installed().rows().data() != kRows) StepTables::Install(kRows);
}

} // namespace Calculator
