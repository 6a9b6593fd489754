#include "engine/display.h"

#include "engine/format.h"
#include "ground/settings.h"
#include "ground/text_util.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
constexpr const char* kImaginaryUnit = "i\u2022";
constexpr size_t kComplexFlag = 8;
} // namespace

namespace Calculator {

namespace {

constexpr int kFieldLength2 = 2; // a two-character key code or argument
constexpr const char* kUnknownStep = "-      ";
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

bool contains(std::string_view s, char c) {
    return s.find(c) != std::string_view::npos;
}

bool isCodeText(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char ch) { return ch >= kFirstPrintable && ch <= kLastPrintable; });
}

// The seven cells of a step's key codes, right-aligned ("." and "," take no cell).
std::string stepCells(std::string_view step) {
    const std::vector<std::string_view> f = Util::split(step, '|');
    std::string_view a, b, c;
    if (f.size() == 3) {
        a = f[0], b = f[1], c = f[2];
    } else if (f.size() == 2) {
        b = f[0], c = f[1];
    } else if (f.size() == 1) {
        c = f[0];
    }
    // Only key codes and register names reach the display: a hand-edited line with other bytes (no valid
    // text, perhaps) is no step.
    if (!isCodeText(a) || !isCodeText(b) || !isCodeText(c)) return kUnknownStep;
    const size_t la = a.size(), lb = b.size(), lc = c.size();
    // A register ".n": a longer field with a point would overflow the seven cells.
    const bool dotted = contains(c, '.') && lc <= kFieldLength2;
    const std::string A(a), B(b), C(c);
    constexpr size_t two = kFieldLength2;
    if (la == 0 && lb == 0 && lc == 1) return "-     " + C;
    if (la == 0 && lb == 0 && lc == two) return "-    " + C;
    if (la == 0 && lb == two && lc == 1) return "-  " + B + " " + C;
    if (la == 0 && lb == two && dotted) return "-  " + B + " " + C;
    if (la == 0 && lb == two && lc == two) return "- " + B + " " + C;
    if (A == "U" && lb == two && lc == two) return "U " + B + " " + C;
    if (la == two && lb == 1 && lc == 1) return "-" + A + ", " + B + ", " + C;
    // A register ".n" after a one-digit key takes the blank too, so that the step still fills seven cells.
    if (la == two && lb == 1 && dotted) return "-" + A + ", " + B + ", " + C;
    if (la == two && lb == 1 && lc == two) return "-" + A + ", " + B + "," + C;
    if (la == two && lb == two && lc == 1) return "-" + A + "," + B + ", " + C;
    if (la == two && lb == two && dotted) return "-" + A + "," + B + ", " + C;
    if (la == two && lb == two && lc == two) return "-" + A + "," + B + "," + C;
    return kUnknownStep;
}

} // namespace

DisplayDeferral::DisplayDeferral() {
    ++DisplayState::deferralDepth;
}

DisplayDeferral::~DisplayDeferral() {
    if (--DisplayState::deferralDepth > 0 || !DisplayState::stale) return;
    DisplayState::stale = false;
    if (!bEdit) DisplayX();
}

// Apart from DisplayX, so that a deferred call (every step of a fast run) costs only the test.
void BuildDisplayX() {
    const RegStruct& x = Stk[kX];
    if (x.isMatrix()) {
        dspLine = Global_Methods::DspReg(x);
        return;
    }
    const std::string d = Global_Methods::Display(x.re);
    const std::string& decSep = Settings_Vars::decSep;
    const std::string& thSep = Settings_Vars::thSep;

    const size_t sepPos = decSep.empty() ? std::string::npos : d.find(decSep);
    const std::string head = d.substr(0, sepPos);
    std::string rest = sepPos == std::string::npos ? std::string() : d.substr(sepPos + decSep.size());
    std::string exponent;
    if (const size_t e = rest.find('E'); e != std::string::npos) {
        exponent = rest.substr(e + 1);
        rest.resize(e);
    }
    std::string intDigits;
    for (size_t i = 1; i < head.size();) {
        if (!thSep.empty() && head.compare(i, thSep.size(), thSep) == 0) {
            i += thSep.size();
        } else {
            intDigits += head[i];
            ++i;
        }
    }
    // The fraction is cut, never rounded, or padded with blanks so the exponent stands in the last cells.
    const int64_t width = Settings_Vars::nDigits - static_cast<int64_t>(intDigits.size()) -
                          static_cast<int64_t>(exponent.size());
    std::string fraction;
    if (width > 0) {
        fraction =
            rest.substr(0, static_cast<size_t>(std::min<int64_t>(width, static_cast<int64_t>(rest.size()))));
        fraction.append(static_cast<size_t>(width) - fraction.size(), ' ');
    }
    dspLine = d.substr(0, 1) + DecimalText::group3(intDigits, thSep) + decSep + fraction + exponent;
}

std::string StepDisplay(std::string_view step) {
    return stepCells(step);
}

void DisplayPrg() {
    if (prgLine < 0 || prgLine >= kPrgLines) prgLine = 0;
    dspLine = " " + Util::fmt000(prgLine);
    const std::string& step = PrgLst[static_cast<size_t>(prgLine)];
    if (step.empty()) return;
    dspLine += stepCells(step);
}

} // namespace Calculator

namespace Global_Methods {

std::string DspReg(const Calculator::RegStruct& v) {
    if (v.isMatrix()) {
        const char letter = v.letter();
        int64_t rows = 0, cols = 0;
        if (auto it = Calculator::Matrix.find(letter); it != Calculator::Matrix.end()) {
            rows = it->second.rows;
            cols = it->second.cols;
        }
        return std::string(1, letter) + " " + Util::intText(rows) + ", " + Util::intText(cols);
    }
    std::string t = Display(v.re);
    if (Calculator::bFlag[kComplexFlag]) {
        const std::string u = Display(v.im);
        t += u.substr(0, 1) + kImaginaryUnit + u.substr(1);
    }
    return t;
}

std::string toUTF8(const Calculator::RegStruct& v) {
    return v.Ty + "|" + xStr(v.re) + "|" + xStr(v.im);
}

} // namespace Global_Methods
