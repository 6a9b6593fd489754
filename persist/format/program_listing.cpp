#include "persist/format/program_listing.h"

#include "engine/display.h"
#include "engine/listing.h"
#include "engine/step_tables.h"
#include "ground/key_codes.h"
#include "ground/text_util.h"
#include "persist/format/key_names.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ProgramListing {

using namespace Calculator;

namespace {

constexpr std::string_view kUnknownStepCells = "-      ";
constexpr int kLastLine = kPrgLines - 1;
using Keys::kGsb;
using Keys::kGto;
using Keys::kRcl;
using Keys::kSto;
constexpr int kLbl = Keys::kSst; // f SST is LBL

// The arguments a step may take, as a mask.
enum ArgMask : uint16_t {
    kDigitArg = 1 << 0,    ///< "0" to "9"
    kDotArg = 1 << 1,      ///< ".0" to ".9"
    kLetterArg = 1 << 2,   ///< "11" to "15", A to E
    kIndirectArg = 1 << 3, ///< "24", (i)
    kIndexArg = 1 << 4,    ///< "25", I
    kHypArg = 1 << 5,      ///< "23" to "25", SIN, COS, TAN
};
constexpr uint16_t kLabel = kDigitArg | kDotArg | kLetterArg;
constexpr uint16_t kRegister = kDigitArg | kDotArg | kIndirectArg | kIndexArg;

struct ArgRule {
    std::string_view row; ///< the step table's row
    uint16_t args;
};

// What each row with an argument accepts: the arguments its keys can enter.
// clang-format off
constexpr ArgRule kArgRules[] = {
    {"22|#", kLabel | kIndexArg}, {"32|#", kLabel | kIndexArg},
    {"44|#", kRegister | kLetterArg}, {"45|#", kRegister | kLetterArg},
    {"42|4|#", kRegister | kLetterArg}, {"42|5|#", kRegister | kLetterArg}, {"42|6|#", kRegister | kLetterArg},
    {"42|7|#", kDigitArg | kIndexArg}, {"42|8|#", kDigitArg | kIndexArg}, {"42|9|#", kDigitArg | kIndexArg},
    {"42|10|#", kLabel}, {"42|16|#", kDigitArg}, {"42|20|#", kLabel}, {"42|21|#", kLabel},
    {"42|22|#", kHypArg}, {"42|23|#", kLetterArg | kIndirectArg | kIndexArg}, {"42|26|#", kLetterArg},
    {"43|4|#", kDigitArg | kIndexArg}, {"43|5|#", kDigitArg | kIndexArg}, {"43|6|#", kDigitArg | kIndexArg},
    {"43|22|#", kHypArg}, {"43|30|#", kDigitArg},
    {"44|10|#", kRegister | kLetterArg}, {"44|20|#", kRegister | kLetterArg}, {"44|30|#", kRegister | kLetterArg}, {"44|40|#", kRegister | kLetterArg},
    {"44|43|#", kLetterArg | kIndirectArg}, {"44|16|#", kLetterArg},
    {"45|10|#", kRegister | kLetterArg}, {"45|20|#", kRegister | kLetterArg}, {"45|30|#", kRegister | kLetterArg}, {"45|40|#", kRegister | kLetterArg},
    {"45|43|#", kLetterArg | kIndirectArg}, {"45|16|#", kLetterArg}, {"45|23|#", kLetterArg | kIndirectArg | kIndexArg},
    {"U|44|#", kLetterArg | kIndirectArg}, {"U|45|#", kLetterArg | kIndirectArg},
};
// clang-format on

uint16_t argumentClass(std::string_view a) {
    if (a.size() == 1 && Util::isDigit(a[0])) return kDigitArg;
    if (a.size() == 2 && a[0] == '.' && Util::isDigit(a[1])) return kDotArg;
    if (a.size() != 2 || !Util::isDigit(a[0]) || !Util::isDigit(a[1])) return 0;
    const int v = (a[0] - '0') * 10 + (a[1] - '0');
    uint16_t c = 0;
    if (Keys::isLetter(v)) c |= kLetterArg;
    if (v == Keys::kIndirect) c |= kIndirectArg;
    if (v == Keys::kIndex) c |= kIndexArg;
    if (v >= Keys::kSin && v <= Keys::kTan) c |= kHypArg;
    return c;
}

const ArgRule* ruleOf(std::string_view row) {
    for (const ArgRule& r : kArgRules)
        if (r.row == row) return &r;
    return nullptr;
}

// A key code as the keys store it: "0" to "49", no leading zero.
bool isKeyField(std::string_view f) {
    if (f.empty() || f.size() > 2 || !Util::isDigit(f[0]) || (f.size() == 2 && !Util::isDigit(f[1])))
        return false;
    return f.size() == 1 || f[0] != '0';
}

// One field of a code written by hand or by the writer: a key code, ".d" or the USER mark.
bool isCodeWord(std::string_view w) {
    return isKeyField(w) || (w.size() == 2 && w[0] == '.' && Util::isDigit(w[1])) || w == "U";
}

bool isCodeSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '|';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string join(const std::vector<std::string>& fields) {
    std::string s;
    for (const std::string& f : fields) {
        if (!s.empty()) s += '|';
        s += f;
    }
    return s;
}

std::string lineText(const std::string& step) {
    if (step.empty()) return "";
    return " " + Codes(step) + "  " + PrgToKeySeq(step);
}

} // namespace

std::string Codes(std::string_view step) {
    const std::string cells = StepDisplay(step);
    if (cells == kUnknownStepCells) {
        // Shown as stored, but never across a line end of the listing.
        std::string raw(step);
        for (char& c : raw)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        return raw;
    }
    std::string_view v = cells;
    if (v.front() == '-') v.remove_prefix(1);
    return std::string(trim(v));
}

std::string Write(const Program& program) {
    int last = 0;
    for (int i = 1; i <= kLastLine; ++i)
        if (!program[static_cast<size_t>(i)].empty()) last = i;
    std::string out = "# Orvane-T3K program, " + Util::intText(last) + " lines\n";
    const std::string& top = program[0];
    if (top == kAlgLogic)
        out += "# logic ALG\n";
    else if (!top.empty())
        out += "000-" + lineText(top) + "\n";
    for (int i = 1; i <= last; ++i)
        out += Util::fmt000(i) + "-" + lineText(program[static_cast<size_t>(i)]) + "\n";
    return out;
}

std::string WriteMemory() {
    Program p;
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = PrgLst[i].str();
    return Write(p);
}

std::string StepFault(std::string_view step) {
    const std::vector<std::string_view> f = Util::split(step, '|');
    if (f.size() > 3) return "a step has at most three key codes";
    for (size_t i = 0; i < f.size(); ++i) {
        const bool last = i + 1 == f.size();
        const bool ok = (i == 0 && f.size() == 3 && f[0] == "U") || isKeyField(f[i]) ||
                        (last && f.size() > 1 && argumentClass(f[i]) == kDotArg);
        if (!ok) return "'" + std::string(f[i]) + "' is no key code";
    }
    const StepTables::Index& table = StepTables::Installed();
    const std::string_view arg = f.back();
    const StepTables::StepDef* row = nullptr;
    if (f.size() == 1) {
        row = table.find(step);
        if (!row) return "no key stores " + std::string(step) + " alone";
        return "";
    }
    if (f.size() == 2) {
        // A row of its own ("44|26", "42|34", or f A as the listing names it) before the argument forms.
        if (table.find(step)) return "";
        row = table.find(std::string(f[0]) + "|#");
    } else {
        row = table.find(std::string(f[0]) + "|" + std::string(f[1]) + "|#");
    }
    const ArgRule* rule = row ? ruleOf(row->code) : nullptr;
    if (!rule) return "no such step";
    if (!(argumentClass(arg) & rule->args)) {
        // The rows that take a label (GTO, GSB, LBL, SOLVE, ∫) are those whose arguments are a label's.
        const bool label = (rule->args & ~kIndexArg) == kLabel;
        return (label ? "no label " : "no argument ") + std::string(arg);
    }
    return "";
}

Step StepFromNames(std::string_view names) {
    const std::vector<std::string> words = KeyNames::Split(names);
    std::vector<int> keys;
    std::string dotted;
    auto fault = [](std::string why) { return Step{"", std::move(why)}; };
    auto unknown = [&](const std::string& w) {
        if (keys.size() == 1 && (keys[0] == kGto || keys[0] == kGsb)) return fault("no label " + w);
        if (keys.size() == 2 && keys[0] == KeyNames::kF && keys[1] == kLbl) return fault("no label " + w);
        if (!keys.empty() && (keys[0] == kSto || keys[0] == kRcl)) return fault("no register " + w);
        return fault("no key named " + w);
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (!dotted.empty()) return fault("'" + w + "' after the argument");
        if (!keys.empty() && argumentClass(w) == kDotArg) {
            dotted = w;
            continue;
        }
        // "STO . 1": the point and the digit are one argument.
        if (!keys.empty() && (w == "." || w == "\u2022") && i + 1 < words.size() &&
            argumentClass(words[i + 1]) == kDigitArg) {
            dotted = "." + words[++i];
            continue;
        }
        int shift = 0, key = 0;
        if (isKeyField(w)) {
            key = static_cast<int>(Util::codeValue(w));
            if (key >= Keys::kCodeLimit) return unknown(w);
        } else if (const KeyNames::KeyName* k = KeyNames::Find(w)) {
            shift = k->shift, key = k->key;
        } else {
            return unknown(w);
        }
        const bool shiftAlone = keys.size() == 1 && (keys[0] == KeyNames::kF || keys[0] == KeyNames::kG);
        if (shift != 0 && keys.empty()) {
            keys.push_back(shift);
        } else if (shift != 0 && shiftAlone && keys[0] != shift) {
            return fault("'" + w + "' is on the " + (shift == KeyNames::kF ? "f" : "g") + " layer");
        }
        keys.push_back(key);
    }
    if (keys.empty()) return fault("no key");
    std::vector<std::string> fields;
    size_t from = 0;
    // USER STO and USER RCL: the element steps that advance R0 and R1.
    if (keys.size() >= 3 && keys[0] == KeyNames::kF && keys[1] == kRcl &&
        (keys[2] == kSto || keys[2] == kRcl)) {
        fields.emplace_back("U");
        from = 2;
    }
    // f A to f E: the keys store a call of the label.
    if (keys.size() == 2 && keys[0] == KeyNames::kF && Keys::isLetter(keys[1])) keys[0] = kGsb;
    for (size_t i = from; i < keys.size(); ++i)
        fields.push_back(Util::intText(keys[i]));
    if (!dotted.empty()) fields.push_back(dotted);
    std::string code = join(fields);
    if (std::string why = StepFault(code); !why.empty()) {
        // An argument is named as it was typed ("no label I", not the code 25).
        for (std::string_view head : {"no label ", "no argument "})
            if (why.starts_with(head) && !words.empty())
                why = std::string(head) + (dotted.empty() ? words.back() : dotted);
        return fault(why);
    }
    return Step{std::move(code), ""};
}

namespace {

// A line's step: codes, codes followed by their names, or names alone.
Step readStep(std::string_view body) {
    std::vector<std::string> fields;
    size_t i = 0, restStart = 0;
    while (i < body.size()) {
        while (i < body.size() && isCodeSeparator(body[i]))
            ++i;
        size_t end = i;
        while (end < body.size() && !isCodeSeparator(body[end]))
            ++end;
        if (end == i || !isCodeWord(body.substr(i, end - i))) break;
        fields.emplace_back(body.substr(i, end - i));
        i = restStart = end;
    }
    if (fields.empty()) return StepFromNames(body);
    std::string code = join(fields);
    std::string why = StepFault(code);
    if (!why.empty()) {
        // Names that are key codes too ("7  7": the digit's code and its name) run into the codes: the
        // longest run of codes that is a step and that the rest names is the step. A step has at most three.
        constexpr size_t kMostFields = 3;
        for (size_t n = std::min(fields.size() - 1, kMostFields); n > 0; --n) {
            const std::string shorter = join(std::vector<std::string>(fields.begin(), fields.begin() + n));
            if (!StepFault(shorter).empty()) continue;
            size_t at = 0;
            for (size_t f = 0; f < n; ++f)
                at = body.find(fields[f], at) + fields[f].size();
            const Step named = StepFromNames(trim(body.substr(at)));
            if (named.fault.empty() && named.code == shorter) return named;
        }
        return Step{"", why};
    }
    const std::string_view names = trim(body.substr(restStart));
    if (names.empty() || names == trim(PrgToKeySeq(code))) return Step{code, ""};
    const Step named = StepFromNames(names);
    if (named.fault.empty() && named.code == code) return named;
    return Step{"", "the codes " + Codes(code) + " and the names '" + std::string(names) + "' differ"};
}

// The number of a line led by "NNN-", or by "NNNU" as the program display shows a USER step ("010U 44 11"),
// or -1; body receives the rest, the USER mark kept.
int64_t lineNumber(std::string_view line, std::string_view& body) {
    size_t n = 0;
    while (n < line.size() && Util::isDigit(line[n]))
        ++n;
    if (n == 0 || n >= line.size() || n > 6) return -1;
    if (line[n] == '-')
        body = trim(line.substr(n + 1));
    else if (line[n] == 'U' && n + 1 < line.size() && isCodeSeparator(line[n + 1]))
        body = trim(line.substr(n));
    else
        return -1;
    return Util::codeValue(line.substr(0, n));
}

} // namespace

ReadResult Read(std::string_view text) {
    ReadResult r;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    int64_t next = 1;
    bool placed = false;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        auto refuse = [&](const std::string& why) {
            r = ReadResult{};
            r.error = "line " + Util::intText(number) + ": '" + std::string(trim(raw)) + "': " + why;
            return r;
        };
        std::string_view line = raw;
        // A comment begins with "#" at the start or after a blank ("RAN#" is a name).
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '#' || (i > 0 && line[i - 1] != ' ' && line[i - 1] != '\t')) continue;
            if (trim(line.substr(0, i)).empty()) {
                const std::string_view comment = trim(line.substr(i + 1));
                if (KeyNames::SameName(comment, "logic ALG")) r.program[0] = std::string(kAlgLogic);
            }
            line = line.substr(0, i);
            break;
        }
        line = trim(line);
        if (line.empty()) continue;
        std::string_view body = line;
        int64_t target = lineNumber(line, body);
        if (target < 0) {
            target = next;
            if (target > kLastLine) return refuse("more than 999 steps");
        } else if (target > kLastLine) {
            return refuse("line number " + Util::intText(target) + " is beyond 999");
        } else if (target == 0 ? placed : target < next) {
            return refuse("line " + Util::fmt000(target) + " does not follow line " + Util::fmt000(next - 1));
        }
        placed = true;
        std::string code;
        if (!body.empty()) {
            Step s = readStep(body);
            if (!s.fault.empty()) return refuse(s.fault);
            code = std::move(s.code);
        }
        r.program[static_cast<size_t>(target)] = std::move(code);
        r.lastLine = static_cast<int>(target);
        next = target + 1;
    }
    r.ok = true;
    return r;
}

void Replace(const Program& program) {
    for (size_t i = 0; i < program.size(); ++i)
        PrgLst[i] = program[i];
    prgLine = 0;
}

} // namespace ProgramListing
