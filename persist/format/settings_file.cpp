#include "persist/format/settings_file.h"

#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/settings.h"
#include "ground/text_util.h"

#include <algorithm>
#include <limits>

namespace SettingsFile {

using JsonForm::Json;

namespace {

constexpr int kLastKeyIndex = 38;
constexpr std::string_view kPairSep = "//";
constexpr int64_t kMaxVolume = 100;
constexpr int64_t kMaxBrightness = 9;
constexpr int64_t kMaxDecimals = Keys::kMaxDecimals;
constexpr int64_t kMinDigits = 10;
constexpr int64_t kMaxDigits = 16;

std::string keyTableText() {
    std::string out;
    for (const auto& [code, index] : Settings_Vars::keyAsciiEquiv.pairs()) {
        if (!out.empty()) out += kPairSep;
        out += Util::intText(code) + "=" + Util::intText(index);
    }
    return out;
}

/// Applies members one at a time; a member of another kind than the writer's is counted and left alone.
class Reader {
  public:
    Reader(const Json& obj, JsonForm::ReadReport& report) : obj_(obj), report_(report) {}

    void text(const char* name, std::string& target) {
        take(name, target, [](const Json& v) {
            return JsonForm::text(v) ? std::optional(*JsonForm::text(v)) : std::nullopt;
        });
    }
    void flag(const char* name, bool& target) { take(name, target, JsonForm::boolean); }
    void whole(const char* name, int64_t& target) { take(name, target, JsonForm::wholeNumber); }
    void real(const char* name, double& target) { take(name, target, JsonForm::realNumber); }
    const Json* find(const char* name) const {
        auto it = obj_.find(name);
        return it == obj_.end() ? nullptr : &*it;
    }

  private:
    template <class T, class Convert> void take(const char* name, T& target, Convert convert) {
        const Json* v = find(name);
        if (!v) return;
        if (auto value = convert(*v))
            target = *value;
        else
            report_.ignore(name);
    }

    const Json& obj_;
    JsonForm::ReadReport& report_;
};

/// The table a KEQU text describes: "code=index" pairs joined by "//". Empty pieces are skipped, and a pair
/// whose index is no key of the face (or whose code no character can have) is dropped and counted.
Settings_Vars::KeyTable readKeyTable(std::string_view text, int& ignored) {
    Settings_Vars::KeyTable table;
    while (true) {
        const size_t sep = text.find(kPairSep);
        const std::string_view piece = text.substr(0, sep);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            const int64_t code = Util::truncSat(Util::val(piece.substr(0, eq)));
            std::string_view indexText;
            if (eq != std::string_view::npos) {
                indexText = piece.substr(eq + 1);
                indexText = indexText.substr(0, indexText.find('='));
            }
            const int64_t index = Util::truncSat(Util::val(indexText));
            const bool codeFits =
                code >= std::numeric_limits<int>::min() && code <= std::numeric_limits<int>::max();
            if (codeFits && index >= 0 && index <= kLastKeyIndex)
                table.set(static_cast<int>(code), static_cast<int>(index));
            else
                ++ignored;
        }
        if (sep == std::string_view::npos) break;
        text.remove_prefix(sep + kPairSep.size());
    }
    return table;
}

} // namespace

std::string SettingsText() {
    using namespace Settings_Vars;
    Json j = Json::object();
    j["ANGL"] = Global_Variables::angMode;
    j["BCLK"] = bClickSnd;
    j["BEFX"] = bEffSnd;
    j["FAST"] = bFast;
    j["HIGH"] = bHilight;
    j["ONKEY"] = bOnKeyQuit;
    j["PRGIN"] = bPrgIns;
    j["SPEAK"] = bSpeak;
    j["TRACE"] = bTrace;
    j["DSEP"] = decSep;
    j["FIXM"] = fixMode;
    j["VCLK"] = iClickVol;
    j["BRGH"] = iDspBrth;
    j["VEFX"] = iEffVol;
    j["DECS"] = nDecs;
    j["NDIG"] = nDigits;
    j["WScale"] = JsonForm::number(Global_Variables::scrScale);
    j["WTape"] = Global_Variables::bWinTape;
    j["WMem"] = Global_Variables::bWinMem;
    j["KEQU"] = keyTableText();
    return JsonForm::dump(j);
}

/// The members the reader looks up; any other is passed over at a constant cost, and counted, since the quit
/// writes only the members it knows. The format is one level deep; a value of the wrong kind may be an object
/// or an array, read as an empty one, but nothing deeper.
const JsonForm::Shape& settingsShape() {
    static const JsonForm::Shape shape{2, false, [](std::string_view parent, std::string_view name) {
                                           static constexpr std::string_view kNames[] = {
                                               "ANGL",  "BCLK",  "BEFX",   "FAST",  "HIGH", "ONKEY", "PRGIN",
                                               "SPEAK", "TRACE", "DSEP",   "FIXM",  "VCLK", "BRGH",  "VEFX",
                                               "DECS",  "NDIG",  "WScale", "WTape", "WMem", "KEQU"};
                                           if (!parent.empty()) return JsonForm::Take::Pass;
                                           for (std::string_view n : kNames)
                                               if (n == name) return JsonForm::Take::Keep;
                                           return JsonForm::Take::Ignore;
                                       }};
    return shape;
}

JsonForm::ReadReport ApplySettingsText(std::string_view text) {
    using namespace Settings_Vars;
    JsonForm::ReadReport report;
    const auto obj = JsonForm::parseShaped(text, settingsShape(), true, report);
    if (!obj) return report;
    Reader r(*obj, report);

    std::string angle = Global_Variables::angMode;
    r.text("ANGL", angle);
    // Any other text would put the trigonometric functions into an undefined unit.
    if (angle == "DEG" || angle == "RAD" || angle == "GRAD") {
        Global_Variables::angMode = angle;
    } else {
        Global_Variables::angMode = "DEG";
        report.ignore("ANGL");
    }
    r.flag("BCLK", bClickSnd);
    r.flag("BEFX", bEffSnd);
    r.flag("FAST", bFast);
    r.flag("HIGH", bHilight);
    r.flag("ONKEY", bOnKeyQuit);
    r.flag("PRGIN", bPrgIns);
    r.flag("SPEAK", bSpeak);
    r.flag("TRACE", bTrace);
    r.text("DSEP", decSep);
    r.text("FIXM", fixMode);
    r.whole("VCLK", iClickVol);
    r.whole("BRGH", iDspBrth);
    r.whole("VEFX", iEffVol);
    r.whole("DECS", nDecs);
    r.whole("NDIG", nDigits);
    r.real("WScale", Global_Variables::scrScale);
    r.flag("WTape", Global_Variables::bWinTape);
    r.flag("WMem", Global_Variables::bWinMem);

    if (decSep != "." && decSep != ",") decSep = ".";
    thSep = decSep == "." ? "," : ".";
    if (fixMode != "ALL" && fixMode != "SCI" && fixMode != "ENG") fixMode = "FIX";
    iClickVol = std::clamp<int64_t>(iClickVol, 0, kMaxVolume);
    iEffVol = std::clamp<int64_t>(iEffVol, 0, kMaxVolume);
    iDspBrth = std::clamp<int64_t>(iDspBrth, 0, kMaxBrightness);
    nDecs = std::clamp<int64_t>(nDecs, 0, kMaxDecimals);
    nDigits = std::clamp<int64_t>(nDigits, kMinDigits, kMaxDigits);

    if (const Json* keys = r.find("KEQU")) {
        int badPairs = 0;
        if (const std::string* s = JsonForm::text(*keys))
            keyAsciiEquiv = readKeyTable(*s, badPairs);
        else
            badPairs = 1;
        // Named once, however many of its pairs were dropped.
        if (badPairs > 0) {
            report.ignore("KEQU");
            report.ignored += badPairs - 1;
        }
    }
    return report;
}

} // namespace SettingsFile
