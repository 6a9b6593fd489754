// The key vocabulary: each key's name and code lead to each other, and the argument codes are the ones
// stored programs and memory files carry.

#include "ground/key_codes.h"

#include "ground/text_util.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(KeyCodes, EachKeysNameCodeIndexAndTextLeadBackToTheKey) {
    std::set<int> codes;
    for (int i = 0; i < Keys::kKeyCount; ++i) {
        const Keys::Key& k = Keys::kKeys[static_cast<size_t>(i)];
        SCOPED_TRACE(std::string(k.name));
        EXPECT_TRUE(codes.insert(k.code).second) << "two keys with one code";
        EXPECT_GE(k.code, 0);
        EXPECT_LT(k.code, Keys::kCodeLimit);
        EXPECT_EQ(Keys::indexOf(k.code), i);
        EXPECT_EQ(Keys::nameOf(k.code), k.name);
        EXPECT_EQ(Keys::codeOf(k.name), k.code) << "a name given to two keys";
        EXPECT_EQ(Util::codeValue(Keys::codeText(k.code)), k.code);
    }
    // Codes no key has, names no key has (the names are exact: "a" is not the key A).
    for (const int code : {-1, 17, 27, 46, 47, Keys::kCodeLimit}) {
        EXPECT_EQ(Keys::indexOf(code), -1) << code;
        EXPECT_EQ(Keys::nameOf(code), "") << code;
    }
    for (const char* name : {"", "a", "sto", "F", "SIN "})
        EXPECT_EQ(Keys::codeOf(name), -1) << name;
    EXPECT_EQ(Keys::codeText(-1), "");
    EXPECT_EQ(Keys::codeText(Keys::kCodeLimit), "");
    EXPECT_EQ(Keys::codeText(7), "7");
    EXPECT_EQ(Keys::codeText(Keys::kF), "42");
}

// A stored step carries its argument key's code: these numbers are in every program and memory file written,
// so they are the keys they were, whatever the code calls them.
TEST(KeyCodes, ArgumentCodesAreTheKeysAStoredStepCarries) {
    struct Case {
        int code;
        std::string_view key; ///< the key whose code the argument stores
        int stored;           ///< the number in a stored step
    };
    const Case cases[] = {
        {Keys::kFirstLetter, "A", 11}, {Keys::kLastLetter, "E", 15}, {Keys::kIndirect, "COS", 24},
        {Keys::kIndex, "TAN", 25},     {Keys::kResult, "EEX", 26},   {Keys::kRandom, "ENTER", 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(c.code, c.stored);
        EXPECT_EQ(Keys::nameOf(c.code), c.key);
    }
    EXPECT_EQ(Keys::kIndirectText, "24");
    EXPECT_EQ(Keys::kIndexText, "25");
    EXPECT_EQ(Keys::kMaxDecimals, 15);
}

TEST(KeyCodes, OnlyTheFiveLetterKeysAreLetters) {
    struct Case {
        int64_t code;
        char letter;
    };
    const Case cases[] = {{10, '\0'}, {11, 'A'},  {12, 'B'}, {13, 'C'},   {14, 'D'},
                          {15, 'E'},  {16, '\0'}, {0, '\0'}, {-11, '\0'}, {int64_t{1} << 40, '\0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Keys::letterOf(c.code), c.letter);
        EXPECT_EQ(Keys::isLetter(c.code), c.letter != '\0');
        if (c.letter != '\0') {
            EXPECT_EQ(Keys::letterCode(c.letter), c.code);
            // A letter key is named by its letter.
            EXPECT_EQ(Keys::nameOf(static_cast<int>(c.code)), std::string(1, c.letter));
        }
    }
    for (const char notALetter : {'@', 'F', 'a', 'e', '\0'})
        EXPECT_EQ(Keys::letterCode(notALetter), -1) << notALetter;
}

} // namespace
