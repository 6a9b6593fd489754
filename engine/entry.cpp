/*
 * Builds a number key by key as text in editNum while bEdit is on, and keeps X's real part and
 * dspLine in step with it. The text is a sign, digits, at most one point and at most one "E" with
 * a sign and two digits. The first key of an entry lifts the stack if bLift is set and writes the
 * opening text; later keys edit that text. Where an edit can change the value, the whole text is
 * parsed again into X before DisplayEdit runs, because DisplayEdit takes the sign from X and the
 * digits from editNum.
 */
#include "engine/entry.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/format.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/complex_fns.h"
#include "numeric/matrix_arith.h"

#include <string>

namespace Calculator {

namespace {

// Outside 0 to 6, so PlaySound plays it even with the click and effect switches off.
constexpr int64_t kRefusedSound = -1;
constexpr int kOverflowFlag = 9;
constexpr int64_t kLastPrgLine = kPrgLines - 1;
constexpr size_t kExponentLength = 3; // sign and two digits
constexpr size_t kFractionPadding = 16;
constexpr std::string_view kSumMarker = Keys::codeText(Keys::kSigmaPlus);
constexpr std::string_view kChsLabel = "[ CHS ]";

size_t exponentPos() {
    return editNum.find('E');
}
bool hasExponent() {
    return exponentPos() != std::string::npos;
}

// Every marker but Σ+'s gives way to a keyed number.
void clearMarkerUnlessSum() {
    if (LastFn != kSumMarker) LastFn.clear();
}

// The number of characters that count against the mantissa limit: all but ".", the sign included.
int64_t mantissaCount() {
    int64_t n = 0;
    for (char c : editNum)
        if (c != '.') ++n;
    return n;
}

// The end of every accepted digit.
void digitCommonEnd() {
    RegStruct& x = Stk[kX];
    x.Ty = "r";
    x.re = Util::val(editNum);
    clearMarkerUnlessSum();
    // The digit keys do not consult bLift while bEdit is on; setting it here makes the next new
    // entry lift this number instead of overwriting it.
    bLift = true;
    DisplayEdit();
}

// A new entry over X: X's real part becomes v. A matrix descriptor gives way to a plain number, since
// the user keyed a number.
void startValue(double v) {
    RegStruct& x = Stk[kX];
    if (x.isMatrix()) {
        x = Real(v);
    } else {
        x.re = v;
    }
}

} // namespace

void Key0_9(std::string_view digit) {
    if (digit.size() != 1 || !Util::isDigit(digit[0])) {
        Global_Methods::PlaySound(kRefusedSound);
        return;
    }
    const char d = digit[0];
    if (bEdit) {
        const size_t e = exponentPos();
        if (e != std::string::npos) {
            // The two exponent digits shift left; the first drops out.
            std::string exp = editNum.substr(e + 1);
            // With "+1.E+12" in the entry, keying 3 keeps the sign and the 2 and gives "+1.E+23".
            const char sign = exp.empty() ? '+' : exp[0];
            const char second = exp.size() >= kExponentLength ? exp[2] : '0';
            editNum = editNum.substr(0, e + 1) + sign + second + d;
            digitCommonEnd();
            return;
        }
        // The count includes the sign, so the test lets in exactly nDigits digits: with nDigits
        // 10, "+123456789" counts 10 and takes one more digit, and then 11 > 10 refuses the next.
        if (mantissaCount() > Settings_Vars::nDigits) {
            Global_Methods::PlaySound(kRefusedSound);
            return;
        }
        editNum += d;
        digitCommonEnd();
        return;
    }
    // Without a lift, im is zeroed only after the markers tested below or over a descriptor;
    // otherwise the new digit replaces the real part alone and im stays.
    if (bLift) {
        LiftStack();
        Stk[kX].im = 0.0;
    } else if (LastFn == Keys::codeText(Keys::kEnter) || LastFn == kSumMarker || LastFn == "43|49" ||
               Stk[kX].isMatrix()) {
        // A descriptor's column count is no imaginary part of the number keyed over it.
        Stk[kX].im = 0.0;
    }
    editNum = std::string("+") + d;
    bEdit = true;
    digitCommonEnd();
}

void Key48() {
    if (bEdit) {
        if (hasExponent() || editNum.find('.') != std::string::npos) {
            Global_Methods::PlaySound(kRefusedSound);
        } else {
            // A trailing point leaves the value as it was, so X is not parsed again.
            editNum += '.';
        }
        bLift = true;
        DisplayEdit();
        return;
    }
    if (bLift) LiftStack();
    editNum = "+0.";
    bEdit = true;
    if (LastFn != kSumMarker) LastFn = "48";
    startValue(0.0);
    bLift = true;
    DisplayEdit();
}

void Key26() {
    if (bEdit) {
        if (hasExponent()) {
            Global_Methods::PlaySound(kRefusedSound);
            return;
        }
        // A zero exponent does not change the value either, so X stays and only the display is
        // rebuilt.
        editNum += "E+00";
        DisplayEdit();
        return;
    }
    if (bLift) LiftStack();
    editNum = "+1.E+00";
    bEdit = true;
    clearMarkerUnlessSum();
    startValue(1.0);
    bLift = true;
    DisplayEdit();
}

void Key16() {
    namespace GV = Global_Variables;
    if (Stk[kX].isMatrix()) {
        Stk[kX] = Matrix_Fns::mChs(Stk[kX]);
        PrintX(kChsLabel);
        EndOfEditing();
        return;
    }
    if (bEdit) {
        const size_t e = exponentPos();
        // Once an "E" is present the key acts on the exponent's sign, and the mantissa's sign can
        // no longer be reached: "-2E+05" becomes "-2E-05".
        const size_t signPos = e != std::string::npos ? e + 1 : 0;
        if (signPos < editNum.size()) {
            char& s = editNum[signPos];
            if (s == '+') {
                s = '-';
            } else if (s == '-') {
                s = '+';
            }
        }
        clearMarkerUnlessSum();
        Stk[kX].re = Util::val(editNum);
        DisplayEdit();
        return;
    }
    Stk[kX] = Complex_Fns::cChs(Stk[kX]);
    EndOfEditing();
    PrintX(kChsLabel);
}

void DelDigit() {
    // Tested before program mode, so while the flag is set a press deletes no program line and no
    // digit.
    if (bFlag[kOverflowFlag]) {
        bFlag[kOverflowFlag] = false;
        return;
    }
    if (bPrgMode) {
        if (prgLine < 1 || prgLine > kLastPrgLine) {
            prgLine = 0;
            DisplayPrg();
            return;
        }
        // Lines move down in ascending order, so each target has already been moved out or is the
        // deleted line; descending order would overwrite steps not yet moved.
        for (int64_t i = prgLine; i < kLastPrgLine; ++i)
            PrgLst[static_cast<size_t>(i)] = std::move(PrgLst[static_cast<size_t>(i + 1)]);
        PrgLst[static_cast<size_t>(kLastPrgLine)].clear();
        --prgLine;
        DisplayPrg();
        return;
    }
    // Deleting the only digit of "+5" leaves "+" with the entry still live; the next press finds
    // fewer than two characters and clears X.
    if (!bEdit || editNum.size() < 2) {
        ClearX();
        return;
    }
    const size_t e = exponentPos();
    if (e != std::string::npos) {
        const std::string exp = editNum.substr(e + 1);
        // Exponent digits shift right with a zero moved in, and a minus sign goes before the "E"
        // does: "-12" becomes "-01", "-00", "+00", and then the exponent is erased.
        if (exp.size() != kExponentLength || exp == "+00") {
            editNum.erase(e);
        } else if (exp == "-00") {
            editNum.replace(e + 1, std::string::npos, "+00");
        } else {
            editNum = editNum.substr(0, e + 1) + exp[0] + '0' + exp[1];
        }
    } else {
        editNum.pop_back();
    }
    Stk[kX].re = Util::val(editNum);
    DisplayEdit();
}

void DisplayEdit() {
    namespace S = Settings_Vars;
    const size_t e = exponentPos();
    const std::string exponent = e != std::string::npos ? editNum.substr(e + 1) : std::string();
    // Without an "E" or a point the position is npos, and substr then takes the whole text.
    const std::string mantissa = editNum.substr(0, e);
    const size_t point = mantissa.find('.');
    const std::string intPart = mantissa.substr(0, point); // the sign and the integer digits
    const std::string fraction = point != std::string::npos ? mantissa.substr(point + 1) : std::string();

    std::string intDigits;
    for (char c : intPart)
        if (Util::isDigit(c)) intDigits += c;

    // Cells left for decimals. With nDigits 10, "+12.5E+03" leaves 10 - 2 - 3 = 5, so the field is
    // "5" and four blanks and the exponent stays right-aligned. A longer fraction is cut on the
    // display only; editNum keeps all its digits.
    const int64_t width = S::nDigits - static_cast<int64_t>(intDigits.size()) -
                          (exponent.empty() ? 0 : static_cast<int64_t>(kExponentLength));
    std::string field;
    if (width > 0) {
        field = fraction + std::string(kFractionPadding, ' ');
        field.resize(static_cast<size_t>(width), ' ');
    }

    // The integer part as a number: no leading zeros, "0" for none.
    const size_t firstNonZero = intDigits.find_first_not_of('0');
    const std::string magnitude = firstNonZero == std::string::npos ? "0" : intDigits.substr(firstNonZero);

    // Taken from X, so an entry of "-0" shows "+" until a nonzero digit makes X negative; the
    // minus is kept in editNum meanwhile.
    const char sign = Stk[kX].re < 0 ? '-' : '+';
    // The decimal separator is shown even before a point is keyed, and the exponent follows
    // without its "E".
    dspLine = sign + DecimalText::group3(magnitude, S::thSep) + S::decSep + field + exponent;
}

} // namespace Calculator
