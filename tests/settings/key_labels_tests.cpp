/*
 * Compares the table returned by KeyLabels::build with expected key codes: its size, then a sample
 * of codes with their labels, then codes it must not hold.
 */
#include "settings/key_labels.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyLabels, TableHoldsTheCodesTheEditorCanShow) {
    const auto labels = KeyLabels::build();
    // The count equals the 95 codes from 32 to 126 plus the eleven other codes sampled below.
    EXPECT_EQ(labels.size(), 106u);
    const QString returnMark(QChar(0x2B90)), backArrow(QChar(0x2190));
    const struct {
        int code;
        QString label;
    } rows[] = {{1, returnMark}, {2, returnMark},  {3, returnMark}, {8, backArrow},   {9, "TAB"},
                {10, "LF"},      {11, returnMark}, {12, "FF"},      {13, returnMark}, {27, "ESC"},
                {32, "SPACE"},   {33, "!"},        {34, "\""},      {92, "\\"},       {97, "a"},
                {126, "~"},      {127, backArrow}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        // A missing code ends the test here, before at() is called with it.
        ASSERT_TRUE(labels.contains(r.code));
        EXPECT_EQ(labels.at(r.code), r.label);
    }
    for (int absent : {0, 4, 7, 14, 26, 28, 31, 128, 0x2190}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(labels.contains(absent));
    }
}

} // namespace
