#include "persist/format/state_file.h"

#include "engine/display.h"
#include "ground/text_util.h"
#include "numeric/matrix_store.h"
#include "numeric/matrix_text.h"

#include <map>
#include <string>

namespace StateFile {

using namespace Calculator;
using JsonForm::Json;

namespace {

constexpr int kOverflowFlag = 9;

/// Every member is read: the names decide at a constant cost what each one sets. The format is one level
/// deep; a value of the wrong kind may be an object or an array, read as an empty one, but nothing deeper.
const JsonForm::Shape& stateShape() {
    static const JsonForm::Shape shape{
        2, false, [](std::string_view, std::string_view) { return JsonForm::Take::Keep; }};
    return shape;
}

std::string twoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// The prefix before the first "-" and the text from there up to the next "-".
struct EntryName {
    std::string_view prefix;
    std::string_view indexText;
    int64_t index = 0;
};

EntryName splitName(std::string_view name) {
    EntryName e;
    const size_t dash = name.find('-');
    e.prefix = name.substr(0, dash);
    if (dash != std::string_view::npos) {
        e.indexText = name.substr(dash + 1);
        e.indexText = e.indexText.substr(0, e.indexText.find('-'));
    }
    e.index = Util::truncSat(Util::val(e.indexText));
    return e;
}

/// An entry the reader stores as a matrix: "Mtx-" and one letter, with a text form the store may hold.
bool isMatrixEntry(const EntryName& e, const std::string& form) {
    // A descriptor names its matrix by one letter, so no other key could ever be reached.
    return e.prefix == "Mtx" && e.indexText.size() == 1 && isAsciiLetter(e.indexText[0]) &&
           !Matrix_Fns::TooLargeForStore(form);
}

/// The matrices of one reading: the text of the last member of each letter, weighed as it comes, and built
/// once the whole file has been read, so that a member repeated many times costs no more than its bytes.
/// When they would pass what the store holds, none is stored and the reading is refused whole.
struct MatrixWeights {
    std::map<char, int64_t> incoming;
    std::map<char, std::string> texts;
    std::string fault;
};

void applyEntry(const std::string& name, Json& value, JsonForm::ReadReport& report, MatrixWeights& weights) {
    auto ignore = [&] { report.ignore(name); };
    const EntryName e = splitName(name);
    std::string* s = value.get_ptr<std::string*>();
    auto inRange = [&](int64_t count) { return e.index >= 0 && e.index < count; };

    if (e.prefix == "Stk" || e.prefix == "REG" || e.prefix == "IDX") {
        RegStruct* target = nullptr;
        if (e.prefix == "IDX")
            target = &IdxReg;
        else if (e.prefix == "Stk" && inRange(kStackSize))
            target = &Stk[static_cast<size_t>(e.index)];
        else if (e.prefix == "REG" && inRange(kRegCount))
            target = &Regs[static_cast<size_t>(e.index)];
        if (!target) {
            ignore();
            return;
        }
        if (s)
            *target = JsonForm::readValue(*s);
        else
            ignore();
    } else if (e.prefix == "FLG") {
        const auto b = JsonForm::boolean(value);
        if (!b)
            ignore();
        else if (inRange(kFlagCount))
            bFlag[static_cast<size_t>(e.index)] = *b;
        else
            ignore();
        bFlag[kOverflowFlag] = false;
    } else if (e.prefix == "PRG") {
        if (!inRange(kPrgLines)) {
            ignore();
            return;
        }
        if (s && s->size() <= JsonForm::kMaxStepCodeLength)
            PrgLst[static_cast<size_t>(e.index)] = *s;
        else
            ignore();
    } else if (e.prefix == "RESULT") {
        // Results land under this letter; one outside the store would hide every result from view.
        if (s && s->size() == 1 && Matrix_Fns::isStoreLetter((*s)[0]))
            resultMtx = *s;
        else
            ignore();
    } else if (e.prefix == "Mtx") {
        if (!s || !isMatrixEntry(e, *s)) {
            ignore();
            return;
        }
        weights.incoming[e.indexText[0]] = Matrix_Fns::ElementCount(*s);
        weights.texts[e.indexText[0]] = std::move(*s);
    } else if (name != "TYPE" && name != "RAN#") {
        // No member the calculator writes: the quit would drop it without a word.
        ignore();
    }
}

} // namespace

std::string StateText() {
    Json j = Json::object();
    j["TYPE"] = "MEMORY";
    for (int i = 0; i < kStackSize; ++i)
        j["Stk-" + std::to_string(i)] = Global_Methods::toUTF8(Stk[static_cast<size_t>(i)]);
    for (int i = 0; i < kRegCount; ++i)
        j["REG-" + twoDigits(i)] = Global_Methods::toUTF8(Regs[static_cast<size_t>(i)]);
    j["IDX"] = Global_Methods::toUTF8(IdxReg);
    for (int i = 0; i < kFlagCount; ++i)
        j["FLG-" + std::to_string(i)] = static_cast<bool>(bFlag[static_cast<size_t>(i)]);
    for (int i = 0; i < kPrgLines; ++i)
        if (!PrgLst[static_cast<size_t>(i)].empty())
            j["PRG-" + Util::fmt000(i)] = PrgLst[static_cast<size_t>(i)];
    j["RAN#"] = JsonForm::number(randNum.seed());
    j["RESULT"] = resultMtx;
    // The matrices come last, written into the text directly: at the store's limit they are its bulk.
    std::string text = JsonForm::dump(j);
    for (const auto& [letter, m] : Matrix)
        if (!m.empty()) JsonForm::appendMatrixMember(text, std::string("Mtx-") + letter, m);
    return text;
}

JsonForm::ReadReport ApplyStateText(std::string_view text) {
    // Applied member by member as the text is read, so that no copy of a large file is held; a text found
    // unsound on the way puts back what it had changed.
    const Memory before = theMemory; // the text writes nothing outside the memory
    JsonForm::ReadReport report;
    MatrixWeights weights;
    JsonForm::readMembers(
        text, stateShape(), true,
        [&](std::string&& name, Json&& value) { applyEntry(name, value, report, weights); }, report);
    if (report.parsed) weights.fault = JsonForm::storeLimitFault(weights.incoming);
    if (report.parsed && !weights.fault.empty()) {
        report.parsed = false;
        report.reason = std::move(weights.fault);
    }
    for (auto& [letter, form] : weights.texts) {
        if (!report.parsed) break;
        // A quit asked while a large matrix is read is served at once.
        if (!Matrix_Fns::StringToMtx(form, Matrix.write(letter), JsonForm::quitWaiting)) {
            report.parsed = false;
            report.stopped = true;
            report.reason = "the reading was stopped by a quit";
        }
        std::string().swap(form);
    }
    if (!report.parsed) {
        theMemory = before;
        report.ignored = 0;
        report.ignoredNames.clear();
    }
    return report;
}

} // namespace StateFile
