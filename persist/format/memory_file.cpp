/*
 * Turns chosen parts of the global calculator state into one JSON object and puts such an object
 * back. Build reads the globals and leaves out the parts that were not ticked. LoadText parses
 * text through the member filter of shape() and hands the result to Load, which first runs the
 * checks and only then writes to the globals. The loading helpers rely on that order: they
 * dereference members as texts because structureFault has already passed them. Entries that cannot
 * be used are gathered in the LoadResult, from which IgnoredWarning makes its message.
 */
#include "persist/format/memory_file.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/settings.h"
#include "ground/text_util.h"
#include "numeric/matrix_text.h"

#include <algorithm>

namespace MemoryFile {

using namespace Calculator;
using JsonForm::Json;

namespace {

// The loops walk this as a C string and stop at its terminating zero, so matrices are written,
// checked and loaded in this order.
constexpr char kLetters[] = "ABCDE";
constexpr int64_t kMaxDecimals = Keys::kMaxDecimals;
// Bounds for NDIG on loading; a number outside them is moved to the nearer bound instead of
// failing the file.
constexpr int64_t kMinDigits = 10;
constexpr int64_t kMaxDigits = 16;

// Build, structureFault and Load share these name helpers, but shape() tests the spellings on its
// own, so a changed name must be changed there too.
std::string stackName(int i) {
    return "Stk" + std::to_string(i);
}
std::string registerName(int i) {
    return "R" + std::to_string(i);
}
std::string matrixName(char letter) {
    return std::string("Mtx-") + letter;
}

// The pointer refers into obj, so it must not outlive obj or a change to it; nullptr means the
// member is absent.
const Json* member(const Json& obj, const std::string& name) {
    auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
}

/// The program line a PRG member names: three digits, "000" to "999"; -1 for any other name.
int lineOf(const std::string& name) {
    // The length is tested first, which keeps the three index reads in range.
    if (name.size() != 3 || !Util::isDigit(name[0]) || !Util::isDigit(name[1]) || !Util::isDigit(name[2]))
        return -1;
    // "042" gives 0 * 100 + 4 * 10 + 2 = 42.
    return (name[0] - '0') * 100 + (name[1] - '0') * 10 + (name[2] - '0');
}

/// The member's text when it is present as a text; a present member of another kind makes the file unsound.
bool isTextOrAbsent(const Json& obj, const std::string& name) {
    const Json* v = member(obj, name);
    return !v || v->is_string();
}

/// Why the file's structure is unsound, or the empty text when every part has the kinds the writer gives.
std::string structureFault(const Json& doc) {
    auto part = [&](const char* name) -> const Json* { return member(doc, name); };
    if (const Json* stk = part("STK")) {
        if (!stk->is_object()) return "'STK' is not an object";
        // Only the names that Load will read are checked; a missing entry is sound and later
        // leaves its target as it was.
        for (int i = 0; i < kStackSize; ++i)
            if (!isTextOrAbsent(*stk, stackName(i))) return "a stack entry is not a text";
    }
    if (const Json* reg = part("REG")) {
        if (!reg->is_object()) return "'REG' is not an object";
        for (int i = 0; i < kRegCount; ++i)
            if (!isTextOrAbsent(*reg, registerName(i))) return "a register is not a text";
    }
    if (!isTextOrAbsent(doc, "IDX")) return "'IDX' is not a text";
    if (const Json* prg = part("PRG")) {
        if (!prg->is_object()) return "'PRG' is not an object";
        // A member whose name is no line number may be of any kind here, since Load skips it
        // without reading its value.
        for (const auto& [name, value] : prg->items())
            if (lineOf(name) >= 0 && !value.is_string()) return "a program line is not a text";
    }
    for (const char* l = kLetters; *l; ++l)
        if (!isTextOrAbsent(doc, matrixName(*l))) return "a matrix is not a text";
    if (const Json* sett = part("SETT")) {
        if (!sett->is_object()) return "'SETT' is not an object";
        if (!isTextOrAbsent(*sett, "ANGL") || !isTextOrAbsent(*sett, "FIXM"))
            return "a setting is not a text";
        for (const char* n : {"DECS", "NDIG"})
            if (const Json* v = member(*sett, n); v && !v->is_number()) return "a setting is not a number";
    }
    return "";
}

/// True when the member is absent or is the expected text; a member of another kind never matches.
bool absentOrEquals(const Json& doc, const char* name, const char* expected) {
    const Json* v = member(doc, name);
    if (!v) return true;
    const std::string* s = JsonForm::text(*v);
    return s && *s == expected;
}

// The count goes on rising after the name list is full, so the warning can still tell how many
// entries were passed over.
void ignore(LoadResult& result, std::string name) {
    ++result.ignored;
    if (result.ignoredNames.size() < JsonForm::kNamedIgnored) result.ignoredNames.push_back(std::move(name));
}

/// The register a REG member names: "R" and the number in decimal without leading zeros; -1 for any other.
int registerOf(std::string_view name) {
    // Two or three characters allow one or two digits, so the result is at most 99; the caller
    // compares it with kRegCount.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'R') return -1;
    int n = 0;
    for (char c : name.substr(1)) {
        if (!Util::isDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    // "R07" has three characters and a leading zero, so it gives -1, while "R0" has two and gives
    // 0.
    return name.size() == 3 && name[1] == '0' ? -1 : n;
}

// ShowErrorMessage takes no text of its own, so the title and message are set before it is called.
void showError(const char* title, const char* message) {
    Global_Variables::SetError(title, message);
    Global_Methods::ShowErrorMessage();
}

// An absent member leaves target unchanged. A present one must already be known to be a text,
// because the pointer is dereferenced without a test.
void loadValue(const Json& obj, const std::string& name, RegStruct& target) {
    if (const Json* v = member(obj, name)) target = JsonForm::readValue(*JsonForm::text(*v));
}

// An unknown mode word is counted as ignored and the current mode stays, whereas the two numbers
// are clamped and not reported.
void loadSettings(const Json& sett, LoadResult& result) {
    if (const Json* v = member(sett, "ANGL")) {
        const std::string& s = *JsonForm::text(*v);
        if (s == "DEG" || s == "RAD" || s == "GRAD")
            Global_Variables::angMode = s;
        else
            ignore(result, "SETT/ANGL");
    }
    if (const Json* v = member(sett, "FIXM")) {
        const std::string& s = *JsonForm::text(*v);
        if (s == "FIX" || s == "SCI" || s == "ENG" || s == "ALL")
            Settings_Vars::fixMode = s;
        else
            ignore(result, "SETT/FIXM");
    }
    if (const Json* v = member(sett, "DECS"))
        Settings_Vars::nDecs = std::clamp<int64_t>(*JsonForm::wholeNumber(*v), 0, kMaxDecimals);
    // With bounds 10 and 16, a value of 4 becomes 10 and a value of 40 becomes 16.
    if (const Json* v = member(sett, "NDIG"))
        Settings_Vars::nDigits = std::clamp<int64_t>(*JsonForm::wholeNumber(*v), kMinDigits, kMaxDigits);
}

} // namespace

// The three heading members are written whatever parts are chosen: Load compares ID and TYPE with
// these same texts, and takes a program only when LOGIC is present.
Json Build(const Parts& parts) {
    Json j = Json::object();
    j["ID"] = "T3K";
    j["TYPE"] = "MEMORY";
    j["LOGIC"] = "RPN";
    if (parts.stk) {
        Json stk = Json::object();
        for (int i = 0; i < kStackSize; ++i)
            stk[stackName(i)] = Global_Methods::toUTF8(Stk[static_cast<size_t>(i)]);
        j["STK"] = std::move(stk);
    }
    if (parts.regs) {
        Json reg = Json::object();
        for (int i = 0; i < kRegCount; ++i)
            reg[registerName(i)] = Global_Methods::toUTF8(Regs[static_cast<size_t>(i)]);
        j["REG"] = std::move(reg);
        // The index register follows the regs tick but is stored beside REG, not inside it, so
        // Load looks for it in the document itself.
        j["IDX"] = Global_Methods::toUTF8(IdxReg);
    }
    if (parts.prgm) {
        Json prg = Json::object();
        // Empty lines are left out to keep the file short; nothing is lost, because Load clears
        // the whole program before filling in the lines it finds.
        for (int i = 0; i < kPrgLines; ++i)
            if (!PrgLst[static_cast<size_t>(i)].empty())
                prg[Util::fmt000(i)] = PrgLst[static_cast<size_t>(i)];
        j["PRG"] = std::move(prg);
    }
    if (parts.mtx) {
        // A letter without an entry in Matrix gets no member, so loading the file later leaves
        // that matrix as it is then.
        for (const char* l = kLetters; *l; ++l)
            if (auto it = Matrix.find(*l); it != Matrix.end())
                j[matrixName(*l)] = Matrix_Fns::MtxToString(it->second);
    }
    if (parts.pref) {
        Json sett = Json::object();
        sett["ANGL"] = Global_Variables::angMode;
        sett["FIXM"] = Settings_Vars::fixMode;
        sett["DECS"] = Settings_Vars::nDecs;
        sett["NDIG"] = Settings_Vars::nDigits;
        j["SETT"] = std::move(sett);
    }
    return j;
}

// Nothing in the calculator's memory is written until the kinds, the identifier, the type, the
// structure and the matrix total have passed; a new check that can fail the file belongs before
// the first loadValue call.
LoadResult Load(const Json& doc, const JsonForm::ReadReport* reading) {
    LoadResult result;
    // Starting from the reader's count and names puts its ignored members ahead of those found
    // below, under the same limit on names.
    if (reading) {
        result.ignored = reading->ignored;
        result.ignoredNames = reading->ignoredNames;
    }
    if (!doc.is_object()) {
        result.status = LoadStatus::Malformed;
        result.reason = "the text is not a JSON object";
        return result;
    }
    if (!absentOrEquals(doc, "ID", "T3K")) {
        showError("Wrong calculator File.", "Not for T3K calculator.");
        result.status = LoadStatus::Refused;
        return result;
    }
    if (!absentOrEquals(doc, "TYPE", "MEMORY")) {
        showError("Wrong File Type", "The File is not a Memory file..");
        result.status = LoadStatus::Refused;
        return result;
    }
    // Everything is checked before anything is applied: a damaged file must not leave the memory half
    // overwritten.
    if (std::string fault = structureFault(doc); !fault.empty()) {
        result.status = LoadStatus::Malformed;
        result.reason = std::move(fault);
        return result;
    }
    // Collects the element count of each matrix that will be stored. One that is too large by
    // itself is left out, as it is ignored further down and must not make the whole file fail.
    std::map<char, int64_t> incoming;
    for (const char* l = kLetters; *l; ++l)
        if (const Json* v = member(doc, matrixName(*l)))
            if (const std::string& form = v->get_ref<const std::string&>();
                !Matrix_Fns::TooLargeForStore(form))
                incoming[*l] = Matrix_Fns::ElementCount(form);
    // The matrices are judged together here, while the old contents are still untouched.
    if (std::string fault = JsonForm::storeLimitFault(incoming); !fault.empty()) {
        result.status = LoadStatus::Malformed;
        result.reason = std::move(fault);
        return result;
    }
    const Json* logic = member(doc, "LOGIC");
    // Unlike ID and TYPE, a missing LOGIC counts as a mismatch. The is_string test is needed
    // before get_ref because structureFault does not look at this member.
    const bool programAccepted = logic && logic->is_string() && logic->get_ref<const std::string&>() == "RPN";

    if (const Json* stk = member(doc, "STK"))
        for (int i = 0; i < kStackSize; ++i)
            loadValue(*stk, stackName(i), Stk[static_cast<size_t>(i)]);
    if (const Json* reg = member(doc, "REG"))
        for (int i = 0; i < kRegCount; ++i)
            loadValue(*reg, registerName(i), Regs[static_cast<size_t>(i)]);
    loadValue(doc, "IDX", IdxReg);
    if (const Json* prg = member(doc, "PRG")) {
        if (programAccepted) {
            // Every line is cleared first, so lines the file does not name end up empty instead of
            // keeping steps of the old program; an empty PRG object therefore erases the program.
            for (auto& line : PrgLst)
                line.clear();
            for (const auto& [name, value] : prg->items()) {
                const int i = lineOf(name);
                // A negative number must not reach the array index. Such names are not counted
                // here; on the way through LoadText, shape() has already had them ignored.
                if (i < 0) continue;
                const std::string& code = value.get_ref<const std::string&>();
                // A code over the length limit leaves its line empty and is reported by its path,
                // for example "PRG/012".
                if (code.size() <= JsonForm::kMaxStepCodeLength)
                    PrgLst[static_cast<size_t>(i)] = code;
                else
                    ignore(result, "PRG/" + name);
            }
            // The current line goes back to the start because its old value referred to the
            // replaced program.
            prgLine = 0;
        } else {
            showError("Program Not Loaded .", "Not a program with RPN  logic.");
        }
    }
    for (const char* l = kLetters; *l; ++l) {
        if (const Json* v = member(doc, matrixName(*l))) {
            const std::string& form = v->get_ref<const std::string&>();
            // This must stay the same test as in the counting loop above, or matrices could be
            // stored that the limit check never counted.
            if (Matrix_Fns::TooLargeForStore(form))
                ignore(result, matrixName(*l));
            else
                Matrix.write(*l) = Matrix_Fns::StringToMtx(form);
        }
    }
    if (const Json* sett = member(doc, "SETT")) loadSettings(*sett, result);
    return result;
}

// The filter is built on the first call and shared afterwards. It is asked about a member by its
// parent's name and its own, with an empty parent at the top level.
const JsonForm::Shape& shape() {
    static const JsonForm::Shape theShape{
        3, true, [](std::string_view parent, std::string_view name) {
            bool known = false;
            if (parent.empty()) {
                // A member that Build writes and Load reads must also stand in this list, or
                // LoadText drops it before Load sees it.
                static constexpr std::string_view kTop[] = {"ID",    "TYPE",  "LOGIC", "STK",   "REG",
                                                            "IDX",   "PRG",   "Mtx-A", "Mtx-B", "Mtx-C",
                                                            "Mtx-D", "Mtx-E", "SETT"};
                known = std::find(std::begin(kTop), std::end(kTop), name) != std::end(kTop);
            } else if (parent == "STK") {
                // The single character compared with '0' + kStackSize works for one-digit entry
                // numbers, so this test holds only for a stack of at most ten entries.
                known = name.size() == 4 && name.substr(0, 3) == "Stk" && name[3] >= '0' &&
                        name[3] < '0' + kStackSize;
            } else if (parent == "REG") {
                const int r = registerOf(name);
                // The lower bound turns away the -1 that registerOf gives for a name of another
                // form.
                known = r >= 0 && r < kRegCount;
            } else if (parent == "PRG") {
                known = lineOf(std::string(name)) >= 0;
            } else if (parent == "SETT") {
                known = name == "ANGL" || name == "FIXM" || name == "DECS" || name == "NDIG";
            }
            return known ? JsonForm::Take::Keep : JsonForm::Take::Ignore;
        }};
    return theShape;
}

LoadResult LoadText(std::string_view text) {
    JsonForm::ReadReport report;
    const auto doc = JsonForm::parseShaped(text, shape(), false, report);
    // When parsing fails, Load is not called; the parser's reason is passed on and the ignored
    // count is zero.
    if (!doc) return LoadResult{LoadStatus::Malformed, report.reason, 0, {}};
    return Load(*doc, &report);
}

// Both the names and the total are passed on, since the list may hold fewer names than were
// ignored.
std::string IgnoredWarning(const LoadResult& result) {
    if (result.ignored == 0) return "";
    return "Some entries of the memory file could not be used and were ignored: " +
           JsonForm::nameList(result.ignoredNames, result.ignored) + ".";
}

} // namespace MemoryFile
