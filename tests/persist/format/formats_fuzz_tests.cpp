// Random and mutated files fed to the three readers: none may crash, allocate past the matrix limit or leave
// the calculator in a state it could not have reached itself.

#include "dispatch/calculator_reset.h"
#include "persist/format/memory_file.h"
#include "persist/format/settings_file.h"
#include "persist/format/state_file.h"

#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using JsonForm::Json;

// Each of the three tests reads this many inputs from a fuzzer with its own seed, so one test's
// draws never shift another's.
const int kInputsPerReader = TestSize::rounds(350'000, 15'000);
// Writing the whole state back is the costly check; it runs on every this many inputs.
constexpr int kWriteBackEvery = 256;

// Makes test input from one random engine. Each helper draws from it, so adding, removing or
// reordering a draw changes all the input that follows. The engine's sequence is fixed by the C++
// standard but the distributions are not, so a seed repeats a run only with the same standard
// library.
class Fuzzer {
  public:
    explicit Fuzzer(uint64_t seed) : rng_(seed) {}

    // Gives 0 to n - 1, both included. n must be at least 1: for 0 the upper bound wraps round to
    // the largest size_t.
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool coin() { return below(2) == 0; }

    template <size_t N> const char* pick(const char* const (&words)[N]) { return words[below(N)]; }

    // Mixes plain numbers with ones beyond a double's range (1E+999), ones that vanish to zero
    // (-1e-999) and text that is no number. 38 and 39 lie on either side of the highest key index
    // the tests accept.
    std::string numberText() {
        static const char* const kNumbers[] = {
            "0",   "-1",  "+1.0E+00", "1e308", "1E+999", "-1e-999", ".5", "9e18", "-9e18",
            "nan", "inf", "0x10",     "",      "E5",     "38",      "39", "-0",   "1.797693134862316E+308"};
        return pick(kNumbers);
    }

    // A tag and up to three fields, such as "mA|38|-0". The count is drawn apart from the tag, so
    // fields may be lacking or left over; "mABC" and the two-byte letter are tags that
    // isPrintableTag refuses.
    std::string valueForm() {
        static const char* const kTags[] = {"r", "c", "mA", "mZ", "", "mABC", "\xc3\xa9", "m"};
        std::string s = pick(kTags);
        for (size_t i = below(4); i > 0; --i)
            s += "|" + numberText();
        return s;
    }

    // The header and the number of elements are drawn independently, so they seldom agree:
    // "38|0@.5\t" announces a shape that its single element cannot fill. Half the texts lack the
    // "@" as well.
    std::string matrixForm() {
        std::string s = numberText() + "|" + numberText();
        if (coin()) s += "@";
        for (size_t i = below(5); i > 0; --i)
            s += numberText() + (coin() ? "\t" : "\r");
        return s;
    }

    // The length is 0 to max - 1, and zero bytes can occur anywhere in the text.
    std::string bytes(size_t max) {
        std::string s;
        for (size_t i = below(max); i > 0; --i)
            s += static_cast<char>(below(256));
        return s;
    }

    Json value(int depth = 0) {
        // Arrays and objects are cases 7 and up, drawn only at depths 0 and 1. An array at depth 0
        // may hold an object at depth 1, whose members at depth 2 are then plain values, so the
        // recursion ends.
        switch (below(depth > 1 ? 7 : 9)) {
        case 0: return valueForm();
        case 1: return matrixForm();
        case 2: return numberText() + "=" + numberText() + "//" + numberText();
        case 3: return coin();
        case 4: return std::uniform_real_distribution<double>(-1e20, 1e20)(rng_);
        case 5: return static_cast<int64_t>(rng_());
        case 6: return nullptr;
        case 7: return Json::array({value(depth + 1), value(depth + 1)});
        default: {
            Json obj = Json::object();
            // A name drawn twice overwrites its earlier value, so the object can end up with fewer
            // members than the count drawn.
            for (size_t i = below(6); i > 0; --i)
                obj[key()] = value(depth + 1);
            return obj;
        }
        }
    }

    std::string key() {
        static const char* const kKeys[] = {"ANGL", "BCLK", "FAST",  "TRACE",  "DSEP",  "FIXM", "VCLK",
                                            "BRGH", "DECS", "NDIG",  "WScale", "WTape", "KEQU", "TYPE",
                                            "Stk-", "REG-", "IDX",   "FLG-",   "PRG-",  "RAN#", "RESULT",
                                            "Mtx-", "ID",   "LOGIC", "STK",    "REG",   "PRG",  "SETT",
                                            "Stk",  "R",    "Mtx-A", "Mtx-E",  "Mtx-F", "000",  "999"};
        std::string k = pick(kKeys);
        // These names are prefixes and need a suffix, which may be unusable ("REG-nan") or too
        // high ("Stk-1000"). back() needs a non-empty word, so the list must not hold an empty
        // one.
        if (k.back() == '-' || k == "Stk" || k == "R")
            k += coin() ? numberText() : std::to_string(below(1001));
        return k;
    }

    /// A file: a random object, a mutation of a valid one, or random bytes.
    std::string file(const std::string& valid) {
        // Of ten files, on average five are random objects, four are mutations and one is raw
        // bytes.
        const size_t kind = below(10);
        if (kind < 5) {
            Json obj = Json::object();
            // These two match the sample memory file's header, and a quarter of the objects start
            // with both. The loop below can still replace either, since key() also gives their
            // names.
            if (coin()) obj["ID"] = "T3K";
            if (coin()) obj["LOGIC"] = "RPN";
            for (size_t i = below(12); i > 0; --i)
                obj[key()] = value();
            return JsonForm::dump(obj);
        }
        if (kind < 9) return mutate(valid);
        return bytes(64);
    }

    std::string mutate(std::string s) {
        // Makes one to four edits, and stops early if an erasure leaves nothing to index.
        for (size_t n = 1 + below(4); n > 0 && !s.empty(); --n) {
            // Drawn afresh for each edit, because the one before may have changed the length.
            const size_t at = below(s.size());
            switch (below(4)) {
            case 0: s[at] = static_cast<char>(below(256)); break;
            case 1: s.erase(at, 1 + below(8)); break;
            case 2: s.insert(at, s.substr(below(s.size()), below(16))); break;
            // Inserts a character that has a meaning in JSON or in the value texts. The 11 is the
            // length of the literal and must change with it.
            default: s.insert(at, 1, "{}[]\",:|@-0"[below(11)]); break;
            }
        }
        return s;
    }

  private:
    std::mt19937_64 rng_;
};

// An empty tag passes. Both bounds are needed for bytes from 0x80 up: they are negative where char
// is signed and above '~' where it is not.
bool isPrintableTag(const std::string& tag) {
    if (tag.size() > 2) return false;
    for (char c : tag)
        if (c < ' ' || c > '~') return false;
    return true;
}

// A failed ASSERT leaves only this function, so a caller in a loop has to test HasFatalFailure
// itself to stop.
void expectSoundState(bool writeBack) {
    using namespace Calculator;
    for (const auto& [code, index] : Settings_Vars::keyAsciiEquiv.pairs())
        ASSERT_TRUE(index >= 0 && index <= 38) << "code " << code;
    for (const auto& [letter, m] : Matrix) {
        ASSERT_TRUE((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) << int(letter);
        // Checked before the product of rows and columns is formed, so the next line multiplies
        // only a shape within the limit.
        ASSERT_TRUE(Matrix_Fns::sizeFits(m.rows, m.cols));
        ASSERT_EQ(m.v.size(), static_cast<size_t>(m.rows * m.cols));
        for (double x : m.v)
            ASSERT_TRUE(std::isfinite(x));
    }
    auto sound = [](const RegStruct& v) {
        return std::isfinite(v.re) && std::isfinite(v.im) && isPrintableTag(v.Ty);
    };
    for (const auto& v : Stk)
        ASSERT_TRUE(sound(v));
    for (const auto& v : Regs)
        ASSERT_TRUE(sound(v));
    ASSERT_TRUE(sound(IdxReg));
    // The length comes first, so that the next line has a letter to read.
    ASSERT_EQ(resultMtx.size(), 1u);
    ASSERT_TRUE(Matrix_Fns::isStoreLetter(resultMtx[0]));
    for (const auto& line : PrgLst)
        ASSERT_LE(line.size(), JsonForm::kMaxStepCodeLength);
    const auto& a = Global_Variables::angMode;
    ASSERT_TRUE(a == "DEG" || a == "RAD" || a == "GRAD") << a;
    ASSERT_TRUE(Settings_Vars::nDigits >= 10 && Settings_Vars::nDigits <= 16);
    ASSERT_TRUE(Settings_Vars::nDecs >= 0 && Settings_Vars::nDecs <= 15);
    ASSERT_TRUE(std::isfinite(Global_Variables::scrScale));
    // Whatever was read, the next quit writes files that read back.
    if (writeBack) {
        ASSERT_TRUE(JsonForm::parseObject(StateFile::StateText(), false));
    }
}

class FormatsFuzz : public TestSupport::EngineTest {};

TEST_F(FormatsFuzz, SettingsReaderKeepsTheSettingsSound) {
    Fuzzer fuzz(1);
    SCOPED_TRACE("seed 1, " + std::to_string(kInputsPerReader) + " inputs");
    // Taken once, before any input is applied, so each mutation starts from the same text.
    const std::string valid = SettingsFile::SettingsText();
    for (int i = 0; i < kInputsPerReader; ++i) {
        // Between resets the inputs build on each other's settings. To replay a failure, apply the
        // files from the last reset on: for input 200, from 192.
        if (i % 64 == 0) CalculatorReset::reset(CalculatorReset::Scope::Factory);
        SettingsFile::ApplySettingsText(fuzz.file(valid));
        for (const auto& [code, index] : Settings_Vars::keyAsciiEquiv.pairs())
            ASSERT_TRUE(index >= 0 && index <= 38) << "input " << i;
        ASSERT_TRUE(std::isfinite(Global_Variables::scrScale));
        const auto& a = Global_Variables::angMode;
        ASSERT_TRUE(a == "DEG" || a == "RAD" || a == "GRAD");
        if (i % kWriteBackEvery == 0) {
            ASSERT_TRUE(JsonForm::parseObject(SettingsFile::SettingsText(), false));
        }
    }
}

TEST_F(FormatsFuzz, StateReaderKeepsTheCalculatorSound) {
    Fuzzer fuzz(2);
    SCOPED_TRACE("seed 2, " + std::to_string(kInputsPerReader) + " inputs");
    Calculator::Stk[1] = Calculator::RegStruct{"mA", 2, 2};
    Calculator::PrgLst[3] = "42|21|11";
    Calculator::Matrix.write('A') = Calculator::Mtx(2, 2, 1.5);
    // A short valid file, so that mutations reach its entries of every kind quickly.
    const std::string valid =
        R"({"TYPE":"MEMORY","Stk-1":"mA|+2.0E+00|+2.0E+00","REG-07":"c|+1.0E+00|-2.0E+00",)"
        R"("IDX":"r|+3.0E+00|+0.0E+00","FLG-9":true,"PRG-003":"42|21|11","RAN#":0,)"
        R"("RESULT":"A","Mtx-A":"1|1@+1.0E+00\t+2.0E+00\r+3.0E+00\t+4.0E+00"})";
    for (int i = 0; i < kInputsPerReader; ++i) {
        if (i % 64 == 0) CalculatorReset::reset(CalculatorReset::Scope::Factory);
        StateFile::ApplyStateText(fuzz.file(valid));
        expectSoundState(i % kWriteBackEvery == 0);
        // Stops at the first bad input and names it; otherwise the loop would go on from an
        // unsound state.
        if (HasFatalFailure()) FAIL() << "input " << i;
    }
}

TEST_F(FormatsFuzz, MemoryFileLoaderKeepsTheCalculatorSound) {
    Fuzzer fuzz(3);
    SCOPED_TRACE("seed 3, " + std::to_string(kInputsPerReader) + " inputs");
    Calculator::PrgLst[1] = "20";
    // Unlike the state file's flat members, registers and steps sit in inner objects here. A
    // matrix header gives the last row and column counted from zero, so "1|1" goes with four
    // elements.
    const std::string valid =
        R"({"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN","STK":{"Stk0":"r|1","Stk2":"mA|2|2"},)"
        R"("REG":{"R7":"c|1|-2"},"IDX":"r|3","PRG":{"001":"20"},"Mtx-A":"1|1@1\t2\r3\t4",)"
        R"("Mtx-B":"","SETT":{"ANGL":"RAD","FIXM":"SCI","DECS":4,"NDIG":10}})";
    for (int i = 0; i < kInputsPerReader; ++i) {
        if (i % 64 == 0) CalculatorReset::reset(CalculatorReset::Scope::Factory);
        MemoryFile::LoadText(fuzz.file(valid));
        expectSoundState(i % kWriteBackEvery == 0);
        if (HasFatalFailure()) FAIL() << "input " << i;
        // Emptied after each input, so that error boxes do not pile up over the run.
        host.errorBoxes.clear();
    }
}

} // namespace
