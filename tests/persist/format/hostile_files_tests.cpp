// Hostile stored files cost little: every reader takes a member it does not use at a constant cost, keeps
// nothing of it, refuses text that nests deeper than its format, and a text found unsound on the way
// changes nothing.

#include "persist/format/memory_file.h"
#include "persist/format/settings_file.h"
#include "persist/format/state_file.h"

#include "dispatch/calculator_reset.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"
#include "tests/support/hostile_files.h"
#include "tests/support/same_bits.h"
#include "tests/support/test_size.h"
#include "tests/support/work_growth.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

using namespace Calculator;
using HostileFiles::deepArrays;
using HostileFiles::emptyObjects;
using HostileFiles::repeatedMember;
using HostileFiles::unknownMembers;

constexpr int kMany = 100000;
// The million empty objects alone take about five seconds under the address sanitizer on a loaded machine,
// so that build reads a tenth of them; a reader that searched what it had read would still take minutes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kManyObjects = kMany;
#else
constexpr int kManyObjects = 10 * kMany;
#endif

using HostileFilesTest = TestSupport::EngineTest;

TEST_F(HostileFilesTest, TheStateAndSettingsReadersPassOverManyMembersAtOnce) {
    const auto state = StateFile::ApplyStateText(unknownMembers(kMany, R"("REG-05":"r|7")"));
    EXPECT_TRUE(state.parsed);
    // A member the format has not costs a constant, and is counted: the quit would drop it.
    EXPECT_EQ(state.ignored, kMany);
    EXPECT_EQ(state.ignoredNames.size(), JsonForm::kNamedIgnored);
    EXPECT_EQ(Regs[5], Real(7));

    // One member many times: the last value stands.
    EXPECT_TRUE(StateFile::ApplyStateText(repeatedMember(kMany, "REG-06")).parsed);
    EXPECT_EQ(Regs[6], Real(kMany - 1));

    const auto settings = SettingsFile::ApplySettingsText(unknownMembers(kMany, R"("DECS":7)"));
    EXPECT_TRUE(settings.parsed);
    EXPECT_EQ(settings.ignored, kMany);
    EXPECT_EQ(Settings_Vars::nDecs, 7);
}

TEST_F(HostileFilesTest, AMemoryFileOfManyUnknownMembersLoadsAndNamesTheFirstFew) {
    constexpr int kUnknown = 150000;
    const auto result = MemoryFile::LoadText(unknownMembers(kUnknown, R"("REG":{"R5":"r|7"})"));
    EXPECT_EQ(result.status, MemoryFile::LoadStatus::Loaded);
    EXPECT_EQ(Regs[5], Real(7));
    EXPECT_EQ(result.ignored, kUnknown);
    EXPECT_EQ(
        MemoryFile::IgnoredWarning(result),
        "Some entries of the memory file could not be used and were ignored: 'Z0', 'Z1', 'Z2', 'Z3', 'Z4' "
        "and 149995 more.");

    // Inside the parts too, named with their part; program lines named many times keep the last text.
    std::string prg = R"({"LOGIC":"RPN","PRG":{)";
    for (int i = 0; i < kMany; ++i)
        prg += "\"" + std::to_string(100 + i % 900) + "\":\"" + std::to_string(i) + "\",";
    prg += R"("1000":"1"},"STK":{"Stk9":"r|1"}})";
    const auto lines = MemoryFile::LoadText(prg);
    EXPECT_EQ(lines.status, MemoryFile::LoadStatus::Loaded);
    EXPECT_EQ(PrgLst[100], std::to_string((kMany - 1) / 900 * 900));
    EXPECT_EQ(lines.ignored, 2);
    EXPECT_EQ(MemoryFile::IgnoredWarning(lines),
              "Some entries of the memory file could not be used and were ignored: 'PRG/1000', 'STK/Stk9'.");
}

// A reader that searched the members read so far took many seconds on the texts above; a linear one takes
// eight times the work for eight times the members. Each reader, on each kind of hostile text.
TEST_F(HostileFilesTest, EveryReadersWorkGrowsInProportionToTheText) {
    using Text = std::function<std::string(int)>;
    using Read = std::function<void(const std::string&)>;
    const Read state = [](const std::string& t) { StateFile::ApplyStateText(t); };
    const Read settings = [](const std::string& t) { SettingsFile::ApplySettingsText(t); };
    const Read memory = [](const std::string& t) { MemoryFile::LoadText(t); };
    const Text unknown = [](int n) { return unknownMembers(n, R"("REG-05":"r|7")"); };
    const Text repeated = [](int n) { return repeatedMember(n, "REG-06"); };
    const Text objects = [](int n) { return emptyObjects(n); };
    const Text nested = [](int n) { return deepArrays(n); };
    const struct {
        const char* name;
        Read read;
        Text text;
    } rows[] = {
        {"state file, unknown members", state, unknown},
        {"state file, one member repeated", state, repeated},
        {"state file, empty objects", state, objects},
        {"state file, nested arrays", state, nested},
        {"settings file, unknown members", settings, unknown},
        {"memory file, unknown members", memory, unknown},
        {"memory file, empty objects", memory, objects},
    };
    constexpr int kSmall = kMany / WorkGrowth::kGrowthFactor;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string small = row.text(kSmall), large = row.text(kMany);
        const double ratio =
            WorkGrowth::ratio(kSmall, kMany, [&](int n) { row.read(n == kMany ? large : small); });
        EXPECT_LT(ratio, WorkGrowth::kLinearBound);
    }
}

// Deeper than the format, the whole text is refused and nothing changes; a text found unsound after some of
// its members were applied puts them back.
TEST_F(HostileFilesTest, TextDeeperThanTheFormatOrUnsoundOnTheWayChangesNothing) {
    struct Row {
        const char* name;
        std::string text;
        bool memoryFileLoads;
    };
    const std::vector<Row> rows = {
        {"arrays nested 100000 deep", deepArrays(kMany), false},
        {"a million empty objects in a member", emptyObjects(kManyObjects), true},
        // A memory file has one level more: there it is an ignored member.
        {"an object in an object in a member", R"({"REG-05":"r|9","a":{"b":{"c":1}}})", true},
        {"cut short after a member", R"({"REG-05":"r|9","PRG-001":"42)", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Regs[5] = Real(3);
        PrgLst[1] = "20";
        const auto state = StateFile::ApplyStateText(row.text);
        EXPECT_FALSE(state.parsed);
        EXPECT_EQ(Regs[5], Real(3));
        EXPECT_EQ(PrgLst[1], "20");
        EXPECT_FALSE(SettingsFile::ApplySettingsText(row.text).parsed);
        const auto memory = MemoryFile::LoadText(row.text);
        EXPECT_EQ(memory.status == MemoryFile::LoadStatus::Loaded, row.memoryFileLoads) << memory.reason;
        EXPECT_EQ(Regs[5], Real(3));
    }
    EXPECT_NE(StateFile::ApplyStateText(deepArrays(3)).reason.find("nests deeper"), std::string::npos);
    // One level of the wrong kind is a member that is ignored, as before.
    const auto wrongKind = StateFile::ApplyStateText(R"({"REG-05":["r|9"],"REG-06":"r|2"})");
    EXPECT_TRUE(wrongKind.parsed);
    EXPECT_EQ(wrongKind.ignored, 1);
    EXPECT_EQ(Regs[6], Real(2));
}

} // namespace

namespace {

bool quitWaiting = false;

// A quit asked for while a long text is read stops the reading at once; what it had applied is put back.
TEST_F(HostileFilesTest, AQuitDuringAReadingStopsItAndChangesNothing) {
    host.quitCheck = [] { return quitWaiting; };
    quitWaiting = true;
    Regs[5] = Real(3);
    const auto state = StateFile::ApplyStateText(repeatedMember(kMany, "REG-05"));
    EXPECT_TRUE(state.stopped);
    EXPECT_FALSE(state.parsed);
    EXPECT_EQ(Regs[5], Real(3));
    EXPECT_TRUE(SettingsFile::ApplySettingsText(unknownMembers(kMany)).stopped);
    // A short text ends before the first look.
    EXPECT_TRUE(StateFile::ApplyStateText(R"({"REG-05":"r|4"})").parsed);
    quitWaiting = false;
    EXPECT_TRUE(StateFile::ApplyStateText(repeatedMember(kMany, "REG-05")).parsed);
    host.quitCheck = nullptr;
}

// How often a reading looked for a quit: it looks every so many tokens, every megabyte within a token and
// every few thousand matrix elements it builds, so the count follows the work done.
int looks = 0;
int stopAtLook = 0; // 0: never

// A quit is looked for inside one long member too: a matrix text of megabytes is a single token, and a
// matrix of a million elements is built from it. Either way the reading stops at its next look and changes
// nothing.
TEST_F(HostileFilesTest, AQuitIsServedInsideALongMember) {
    host.quitCheck = [] { return ++looks == stopAtLook; };
    struct Row {
        const char* name;
        std::string text;
    };
    // A thousand rows of a thousand empty elements: TABs between them, a CR after each row, escaped as
    // JSON has them.
    std::string million = "999|999@";
    for (int row = 0; row < 1000; ++row) {
        for (int col = 1; col < 1000; ++col)
            million += "\\t";
        million += "\\r";
    }
    const std::vector<Row> rows = {
        // The lexer's first look comes within the text of the one member.
        {"a member of 8 MB", R"({"Mtx-A":"0|0@)" + std::string(8 << 20, ' ') + R"("})"},
        // Two megabytes of text, a million elements to build: most looks come while they are built.
        {"a matrix of a million elements", R"({"Mtx-A":")" + million + R"("})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Matrix.write('A') = Mtx(1, 1, 5);
        looks = 0;
        stopAtLook = 0;
        ASSERT_TRUE(StateFile::ApplyStateText(row.text).parsed);
        const int all = looks;
        ASSERT_GE(all, 2) << "the reading looks while it reads the one member";
        Matrix.write('A') = Mtx(1, 1, 5);
        looks = 0;
        stopAtLook = all / 2;
        const auto stopped = StateFile::ApplyStateText(row.text);
        EXPECT_TRUE(stopped.stopped);
        EXPECT_FALSE(stopped.parsed);
        EXPECT_EQ(looks, all / 2) << "no look after the one that found the quit";
        EXPECT_EQ(Matrix['A'], Mtx(1, 1, 5));
    }
    host.quitCheck = nullptr;
}

// Members named many times, at random, with matrices among them: the reading gives what the last member of
// each name gives, and builds each matrix once, so that its work follows the file's bytes and the elements
// kept, never the number of repeats.
TEST_F(HostileFilesTest, RepeatedMembersAreReadOnceAndTheLastOneStands) {
    const int kFiles = TestSize::rounds(2000, 40);
    constexpr int kMembersAtMost = 3000;
    host.quitCheck = [] { return ++looks == stopAtLook; };
    stopAtLook = 0;
    std::mt19937 random(38);
    const std::vector<std::string> names = {"Mtx-A",   "Mtx-B", "Mtx-E",  "REG-05", "Stk-1",
                                            "PRG-001", "FLG-3", "RESULT", "IDX"};
    auto valueFor = [&](const std::string& name) -> std::string {
        if (name.rfind("Mtx", 0) == 0) {
            const int rows = static_cast<int>(random() % 1000), cols = static_cast<int>(random() % 1000);
            std::string body;
            for (int i = 0, n = static_cast<int>(random() % 8); i < n; ++i)
                body += std::to_string(random() % 100) + (random() % 2 ? "\\t" : "\\r");
            return "\"" + std::to_string(rows) + "|" + std::to_string(cols) + "@" + body + "\"";
        }
        if (name == "FLG-3") return random() % 2 ? "true" : "false";
        if (name == "RESULT") return std::string("\"") + char('A' + random() % 5) + "\"";
        if (name == "PRG-001") return "\"" + std::to_string(random() % 50) + "\"";
        return "\"r|" + std::to_string(random() % 1000) + "\"";
    };
    for (int file = 0; file < kFiles; ++file) {
        SCOPED_TRACE(file);
        std::vector<std::pair<std::string, std::string>> members;
        const int count = 1 + static_cast<int>(random() % kMembersAtMost);
        for (int i = 0; i < count; ++i) {
            const std::string& name = names[random() % names.size()];
            members.emplace_back(name, valueFor(name));
        }
        std::string text = "{";
        for (const auto& [name, value] : members)
            text += (text.size() > 1 ? ",\"" : "\"") + name + "\":" + value;
        text += "}";
        // The same file with only the last member of each name, in its place.
        std::string once = "{";
        for (size_t i = 0; i < members.size(); ++i) {
            bool later = false;
            for (size_t j = i + 1; j < members.size() && !later; ++j)
                later = members[j].first == members[i].first;
            if (!later)
                once += (once.size() > 1 ? ",\"" : "\"") + members[i].first + "\":" + members[i].second;
        }
        once += "}";

        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        looks = 0;
        const auto whole = StateFile::ApplyStateText(text);
        const int looksWhole = looks;
        const Memory afterWhole = theMemory;
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        looks = 0;
        const auto reference = StateFile::ApplyStateText(once);
        const int looksOnce = looks;
        EXPECT_EQ(whole.parsed, reference.parsed) << whole.reason << " / " << reference.reason;
        EXPECT_EQ(whole.reason, reference.reason);
        EXPECT_TRUE(TestSupport::sameBits(afterWhole, theMemory));
        // The repeats cost their bytes and tokens (a look each megabyte or 65,536 tokens), no more matrices.
        EXPECT_LE(looksWhole, looksOnce + static_cast<int>(text.size() >> 16) + 1);
    }
    host.quitCheck = nullptr;
}

} // namespace
