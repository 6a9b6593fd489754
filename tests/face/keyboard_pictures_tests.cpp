/*
 * Checks KeyboardPictures::choose against a table: the highlight setting, the pending function
 * string and user mode together decide one picture for the canvas and one for the keys.
 */
#include "face/keyboard_pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace KeyboardPictures {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Choice;
// without it a mismatch would not print as picture names.
void PrintTo(const Choice& c, std::ostream* os) {
    *os << name(c.canvas) << "/" << name(c.keys);
}
} // namespace KeyboardPictures

namespace {

using KeyboardPictures::Choice;
using P = KeyboardPictures::Picture;

TEST(KeyboardPictures, ChoiceFollowsHighlightPendingShiftAndUserMode) {
    struct Row {
        bool highlight;
        std::string_view lastFn;
        bool user;
        Choice expected;
    };
    // Keep the count equal to the rows: spare elements would be zero-initialized and tested as
    // rows, and too few would not compile.
    constexpr std::array<Row, 18> kRows{{
        {true, "42", false, {P::KxNxF, P::KxNxF}},
        {true, "42", true, {P::KxUxF, P::KxNxF}},  // the keys never show KxUxF
        {true, "43", false, {P::KxNxN, P::KxNxG}}, // the canvas never shows a g picture
        {true, "43", true, {P::KxUxN, P::KxUxG}},
        {true, "", false, {P::KxNxN, P::KxNxN}},
        {true, "", true, {P::KxUxN, P::KxUxN}},
        {false, "42", false, {P::KxNxN, P::KxNxN}},
        {false, "42", true, {P::KxUxN, P::KxUxN}},
        {false, "43", false, {P::KxNxN, P::KxNxN}},
        {false, "43", true, {P::KxUxN, P::KxUxN}},
        // Only exactly "42" or "43" counts: longer sequences and markers show the plain pictures.
        {true, "42|7", false, {P::KxNxN, P::KxNxN}},
        {true, "43|49", false, {P::KxNxN, P::KxNxN}},
        {true, "44", false, {P::KxNxN, P::KxNxN}},
        {true, "36", true, {P::KxUxN, P::KxUxN}},
        {true, "SST", false, {P::KxNxN, P::KxNxN}},
        {true, "4", false, {P::KxNxN, P::KxNxN}},
        {true, "420", false, {P::KxNxN, P::KxNxN}},
        {true, "43|", true, {P::KxUxN, P::KxUxN}},
    }};
    for (const Row& r : kRows) {
        // The quotes keep an empty lastFn visible, as in "true '' false" for the fifth row.
        SCOPED_TRACE(::testing::Message() << r.highlight << " '" << r.lastFn << "' " << r.user);
        // EXPECT rather than ASSERT, so one wrong row does not hide the later ones.
        EXPECT_EQ(KeyboardPictures::choose(r.highlight, r.lastFn, r.user), r.expected);
    }
}

} // namespace
