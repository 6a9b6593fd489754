// The counted containers: every way of changing one raises the count of what it may change, reading raises
// nothing, and two containers compare by their contents alone.

#include "ground/counted.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

using Store = Counted::LetterMap<std::string>;

// Holds two letters with 5 and 4 characters; the tests rely on both the letters and the lengths.
Store filled() {
    Store s;
    s.write('A') = "alpha";
    s.write('B') = "beta";
    return s;
}

TEST(CountedLetterMap, EveryWriteRaisesTheCountOfEachLetterItMayChange) {
    struct Case {
        const char* what;
        std::function<void(Store&)> write;
        std::string raised; // the letters whose count must rise
    };
    // Replacing the contents counts as a change to the letters lost as well as to those gained.
    // The move, for example, drops A and B and brings in D, so all three must rise while C and E
    // stay.
    const Case cases[] = {
        {"write to a letter held", [](Store& s) { s.write('A') += "!"; }, "A"},
        {"write making a letter", [](Store& s) { s.write('C') = "gamma"; }, "C"},
        {"erase", [](Store& s) { s.erase('B'); }, "B"},
        {"clear", [](Store& s) { s.clear(); }, "AB"},
        {"copy assignment",
         [](Store& s) {
             const Store empty;
             s = empty;
         },
         "AB"},
        {"move assignment",
         [](Store& s) {
             Store other;
             // This write counts in other; the assignment must still raise the count of D in s.
             other.write('D') = "delta";
             s = std::move(other);
         },
         "ABD"},
        {"assignment of a plain map",
         [](Store& s) {
             s = std::map<char, std::string>{{'E', "e"}};
         },
         "ABE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store s = filled();
        const uint64_t total = s.writes();
        std::map<char, uint64_t> before;
        // Built as a std::string because looping over the bare literal would also visit its
        // terminating zero. Letters not held are included, so their counts can be read too.
        for (const char l : std::string("ABCDE"))
            before[l] = s.writes(l);
        c.write(s);
        EXPECT_GT(s.writes(), total);
        for (const char l : std::string("ABCDE")) {
            if (c.raised.find(l) != std::string::npos) {
                // Holds for erased letters as well, so removing a value must not discard or
                // restart its count.
                EXPECT_GT(s.writes(l), before[l]) << l;
            } else {
                EXPECT_EQ(s.writes(l), before[l]) << l << " was not written";
            }
        }
    }
}

TEST(CountedLetterMap, ReadingCountsNothingAndMakesNoLetter) {
    // Deliberately not const: the subscript, find and iteration must count nothing even on a
    // container that may be written.
    Store s = filled();
    const uint64_t total = s.writes();
    EXPECT_EQ(s['A'], "alpha");
    EXPECT_EQ(s['Z'], "") << "a letter without a value reads as empty";
    EXPECT_FALSE(s.contains('Z'));
    EXPECT_EQ(s.at('B'), "beta");
    EXPECT_NE(s.find('A'), s.end());
    size_t n = 0;
    for (const auto& entry : s)
        n += entry.second.size();
    EXPECT_EQ(n, 9u);
    EXPECT_EQ(s.writes(), total);
    // Still two letters, so reading 'Z' did not insert it as std::map's subscript would.
    EXPECT_EQ(s.size(), 2u);
}

TEST(CountedLetterMap, EqualByContentsWhateverTheCounts) {
    Store a = filled();
    Store b = filled();
    // Two extra writes bring the text back to "alpha", so the counts differ while the contents
    // agree.
    b.write('A') = "x";
    b.write('A') = "alpha";
    EXPECT_NE(a.writes('A'), b.writes('A'));
    EXPECT_TRUE(a == b);
    b.erase('B');
    EXPECT_FALSE(a == b);
}

TEST(CountedArray, NonConstAccessRaisesTheCountAndReadingDoesNot) {
    Counted::Array<int, 4> a;
    // Reads go through this const reference, since the non-const subscript counts as a write even
    // if nothing is assigned.
    const auto& view = a;
    uint64_t seen = a.writes();
    EXPECT_EQ(view[2], 0);
    for (const int v : view)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(a.writes(), seen) << "const reads";
    const std::function<void()> writes[] = {
        [&] { a[1] = 5; },
        [&] { a.fill(2); },
        [&] {
            for (int& v : a)
                ++v;
        },
        [&] { a = Counted::Array<int, 4>(); },
        [&] {
            a = std::array<int, 4>{1, 2, 3, 4};
        },
    };
    // The count is taken again after each entry, so every write has to raise it by itself. That
    // includes assigning a new array, whose own count must not replace the one in a. The last
    // entry leaves 1, 2, 3, 4 for the comparison below.
    for (size_t i = 0; i < std::size(writes); ++i) {
        writes[i]();
        EXPECT_GT(a.writes(), seen) << "write " << i;
        seen = a.writes();
    }
    Counted::Array<int, 4> b;
    b = std::array<int, 4>{1, 2, 3, 4};
    EXPECT_TRUE(a == b) << "equal by contents";
}

} // namespace
