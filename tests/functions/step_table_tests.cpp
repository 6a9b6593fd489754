// The step table against its three readers: the key table stores only steps the executor runs with the
// handler the key runs at once (but for the rows that say otherwise), and the listing names every step a
// key can store.

#include "dispatch/key_table.h"
#include "engine/listing.h"
#include "engine/step_tables.h"
#include "functions/step_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

using namespace KeyDispatcher;
namespace ST = Calculator::StepTables;

std::string withArgument(std::string_view code, std::string_view arg) {
    std::string s(code);
    if (const size_t at = s.find(kArgumentMark); at != std::string::npos)
        s.replace(at, kArgumentMark.size(), arg);
    return s;
}

std::string where(int code, const Row& r) {
    return "key " + std::to_string(code) + ", pending \"" + std::string(r.pending) + "\", step \"" +
           std::string(r.text) + "\"";
}

class StepTable : public ::testing::Test {
  protected:
    void SetUp() override { Calculator::InitCore(); }
    const ST::Index index{Calculator::StepRows()};
};

TEST_F(StepTable, KeysStoreStepsThatTheExecutorRunsWithTheKeysOwnHandler) {
    std::set<std::string> runsOther;
    for (int code = 0; code < kKeyCodeLimit; ++code) {
        const KeyBranch* b = branchFor(code);
        if (!b) continue;
        for (const Row& r : b->rows) {
            if (r.act != Act::Complete) continue;
            SCOPED_TRACE(where(code, r));
            const ST::Decoded d = index.decode(r.text);
            ASSERT_EQ(d.kind, ST::Decoded::Kind::Run);
            ASSERT_NE(r.run, nullptr);
            if (r.runsOther) {
                EXPECT_NE(r.run, d.run);
                runsOther.insert(std::to_string(code) + " " + std::string(r.pending));
            } else {
                EXPECT_EQ(r.run, d.run);
            }
            if (r.flags & kUserForm) {
                const ST::Decoded u = index.decode("U|" + std::string(r.text));
                ASSERT_EQ(u.kind, ST::Decoded::Kind::Run);
                EXPECT_EQ(r.userRun, u.run);
            }
        }
    }
    // Only f LBL n (it runs as GSB n) and the label keys A to E (they run from their label) differ.
    const std::set<std::string> expected = {"0 42|21",   "1 42|21",   "2 42|21",   "3 42|21",   "4 42|21",
                                            "5 42|21",   "6 42|21",   "7 42|21",   "8 42|21",   "9 42|21",
                                            "11 *label", "12 *label", "13 *label", "14 *label", "15 *label"};
    EXPECT_EQ(runsOther, expected);
}

TEST_F(StepTable, EveryStepAKeyStoresHasAListing) {
    for (int code = 0; code < kKeyCodeLimit; ++code) {
        const KeyBranch* b = branchFor(code);
        if (!b) continue;
        for (const Row& r : b->rows) {
            if (r.text.empty() || (r.act != Act::Complete && r.act != Act::Special)) continue;
            for (const char* arg : {"1", ".5", "11", "24", "25"}) {
                const std::string step = withArgument(r.text, arg);
                SCOPED_TRACE(where(code, r) + " as " + step);
                const std::string listing = Calculator::PrgToKeySeq(step);
                EXPECT_FALSE(listing.empty());
                EXPECT_EQ(listing.find("Error"), std::string::npos) << listing;
            }
        }
    }
}

TEST_F(StepTable, CodesAreUniqueAndEachHandlerIsStoredBySomeKey) {
    std::set<std::string_view> codes;
    for (const ST::StepDef& row : Calculator::StepRows()) {
        SCOPED_TRACE(std::string(row.code));
        EXPECT_TRUE(codes.insert(row.code).second) << "a code twice";
        EXPECT_FALSE(row.code.empty());
        EXPECT_FALSE(row.listing.empty() && row.arg != ST::ArgForm::Digit);
    }
    // The steps the keys store, argument marks kept: a row of the table no key stores is dead.
    std::set<std::string> stored;
    for (int code = 0; code < kKeyCodeLimit; ++code) {
        const KeyBranch* b = branchFor(code);
        if (!b) continue;
        for (const Row& r : b->rows) {
            if (r.text.empty() || (r.act != Act::Complete && r.act != Act::Special)) continue;
            for (const std::string& s : {std::string(r.text), "U|" + std::string(r.text)}) {
                const ST::Decoded d = index.decode(s);
                if (d.kind == ST::Decoded::Kind::Run) stored.insert(s);
            }
        }
    }
    for (const ST::StepDef& row : Calculator::StepRows()) {
        if (!row.run) continue;
        bool found = false;
        for (const std::string& s : stored)
            found = found || index.decode(s).run == row.run;
        EXPECT_TRUE(found) << "no key stores a step run by the row of " << row.code;
    }
}

TEST_F(StepTable, DecodingFollowsTheShapeOfTheCode) {
    using Kind = ST::Decoded::Kind;
    struct Case {
        const char* text;
        Kind kind;
        bool advance;
        const char* argument;
        const char* sameHandlerAs; // "" when the step has none
    };
    const Case cases[] = {
        {"", Kind::Empty, true, "", ""},
        {"20", Kind::Run, true, "", "20"},
        {"020", Kind::Run, true, "", "20"},     // one field: read as a number
        {"7.5", Kind::Run, true, "", "7"},      // a digit step keys its digit
        {"42|034", Kind::Bad, true, "034", ""}, // two fields: the code as stored
        {"42|34", Kind::Run, true, "34", "42|34"},
        {"44|7", Kind::Run, true, "7", "44|#"}, // the plain store serves every other argument
        {"44|36", Kind::Run, true, "36", "44|36"},
        {"22|11", Kind::Run, false, "11", "22|#"}, // GTO and GSB make their line current themselves
        {"32|.5", Kind::Run, false, ".5", "32|#"},
        {"42|21|A", Kind::Run, true, "A", "42|21|#"},
        {"42|99|1", Kind::Bad, true, "1", ""},
        {"U|44|11", Kind::Run, true, "11", "U|44|#"},
        {"99|1", Kind::Bad, true, "1", ""},
        {"42|21|1|2", Kind::Refused, true, "", ""},
        {"||", Kind::Bad, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ST::Decoded d = index.decode(c.text);
        EXPECT_EQ(d.kind, c.kind);
        if (c.kind != Kind::Empty && c.kind != Kind::Refused) {
            EXPECT_EQ(d.advance, c.advance);
        }
        if (d.hasArg) {
            EXPECT_EQ(std::string_view(c.text).substr(d.argPos, d.argLen), c.argument);
        }
        if (*c.sameHandlerAs) {
            const ST::StepDef* row = index.find(c.sameHandlerAs);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(d.run, row->run);
        }
    }
}

} // namespace
