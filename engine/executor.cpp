#include "engine/executor.h"

#include "engine/branching.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/program.h"
#include "engine/stack.h"
#include "engine/state.h"
#include "engine/step_tables.h"
#include "engine/tape.h"
#include "engine/text_util.h"
#include "functions/g/rtn.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Calculator {

namespace {

namespace GV = Global_Variables;
namespace ST = StepTables;

// One-field steps are looked up by number value in an array; every key code lies below this.
constexpr int64_t kOneFieldLimit = 50;
constexpr std::string_view kDigitTexts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Past the last line every line number means the same (the run stops); the advance stops at the first one.
void advance() {
    if (prgLine < kPrgLines) ++prgLine;
}

void unrecognisedStep() {
    GV::SetError(std::string(kBadStepTitle), std::string(kBadStepMsg));
}

const std::array<ST::Handler, kOneFieldLimit>& oneFieldByValue() {
    static const std::array<ST::Handler, kOneFieldLimit> byValue = [] {
        std::array<ST::Handler, kOneFieldLimit> a{};
        for (const auto& [code, handler] : ST::oneField()) {
            const int64_t v = Util::codeValue(code);
            if (v >= 0 && v < kOneFieldLimit) a[static_cast<size_t>(v)] = handler;
        }
        return a;
    }();
    return byValue;
}

ST::Handler find(const ST::Table& t, std::string_view key) {
    const auto it = t.find(key);
    return it == t.end() ? nullptr : it->second;
}

// The plain STO and RCL forms serve every argument without a handler of its own.
ST::Handler findOrAny(const ST::Table& t, std::string_view key) {
    const ST::Handler h = find(t, key);
    return h ? h : find(t, ST::kAnyArgument);
}

const ST::Table* threeFieldTable(std::string_view prefix) {
    if (prefix == "42") return &ST::f3();
    if (prefix == "43") return &ST::g3();
    if (prefix == "44") return &ST::sto3();
    if (prefix == "45") return &ST::rcl3();
    if (prefix == "U") return &ST::user3();
    return nullptr;
}

void runOneField(std::string_view field) {
    const int64_t v = Util::codeValue(field);
    if (v >= 0 && v <= 9) {
        // The digit's own text: a stored "07" or "7.5" must not reach number entry as typed.
        if (const ST::DigitHandler digit = ST::digit()) digit(kDigitTexts[v]);
    } else if (v >= 0 && v < kOneFieldLimit && oneFieldByValue()[static_cast<size_t>(v)]) {
        oneFieldByValue()[static_cast<size_t>(v)]();
    } else {
        unrecognisedStep();
    }
    advance();
}

void runTwoFields(std::string_view prefix, std::string_view second) {
    parVal.assign(second);
    if (prefix == "22") return Key22();
    if (prefix == "32") return Key32();
    ST::Handler h = nullptr;
    if (prefix == "42")
        h = find(ST::f2(), second);
    else if (prefix == "43")
        h = find(ST::g2(), second);
    else if (prefix == "44")
        h = findOrAny(ST::sto2(), second);
    else if (prefix == "45")
        h = findOrAny(ST::rcl2(), second);
    if (h)
        h();
    else
        unrecognisedStep();
    advance();
}

void runThreeFields(std::string_view prefix, std::string_view second, std::string_view third) {
    parVal.assign(third);
    const ST::Table* table = threeFieldTable(prefix);
    const ST::Handler h = table ? find(*table, second) : nullptr;
    if (h)
        h();
    else
        unrecognisedStep();
    advance();
}

} // namespace

void ExecuteCommand() {
    if (prgLine < 1) {
        prgLine = 1;
        GsbRtn.clear();
        return;
    }
    if (prgLine > kLastPrgLine || PrgLst[static_cast<size_t>(prgLine)].empty()) {
        if (!GsbRtn.empty()) {
            Key4332();
            advance();
        } else {
            bPrgRun = false;
            prgLine = 0;
        }
        return;
    }
    // The fields are views into the line; the handler runs after its argument was copied into parVal.
    const std::string_view step = PrgLst[static_cast<size_t>(prgLine)];
    std::string_view fields[3];
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        const size_t bar = step.find('|', start);
        if (count == 3) {
            count = 4; // more than three fields: refused without advancing
            break;
        }
        fields[count++] =
            step.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    switch (count) {
    case 1: return runOneField(fields[0]);
    case 2: return runTwoFields(fields[0], fields[1]);
    case 3: return runThreeFields(fields[0], fields[1], fields[2]);
    default: return unrecognisedStep();
    }
}

void Key31() {
    EchoEntry();
    EndOfEditNeutral();
    bPrgRun = false;
    PrintRow("[R/S]", "");
}

} // namespace Calculator
