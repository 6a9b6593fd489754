/*
 * Maps typed characters to calculator keys through a small list scanned from the front, and resets
 * the settings; set() overwrites a code already listed, so each code occurs at most once.
 */
#include "ground/settings.h"

#include "ground/globals.h"

#include <algorithm>

namespace Settings_Vars {

void KeyTable::set(int charCode, int keyIndex) {
    auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const auto& p) { return p.first == charCode; });
    if (it != pairs_.end())
        it->second = keyIndex;
    else
        pairs_.emplace_back(charCode, keyIndex);
}

// A code erased and set again goes to the end, and since equality compares order too, the table
// may then differ from its former self.
void KeyTable::erase(int charCode) {
    std::erase_if(pairs_, [&](const auto& p) { return p.first == charCode; });
}

// The result is a key's index, not its key code: in the factory table 42 gives 17, the key whose
// code is 20.
std::optional<int> KeyTable::find(int charCode) const {
    for (const auto& [code, index] : pairs_)
        if (code == charCode) return index;
    return std::nullopt;
}

namespace {
// Character code and key index of the factory keyboard equivalents, in the order they are added.
constexpr std::pair<int, int> kFactoryKeys[] = {
    {8, 29},   {9, 28},   {13, 30},  {42, 17},  {43, 31},  {45, 24},  {46, 37},  {47, 10},
    {48, 0},   {49, 1},   {50, 2},   {51, 3},   {52, 4},   {53, 5},   {54, 6},   {55, 7},
    {56, 8},   {57, 9},   {66, 26},  {67, 21},  {68, 27},  {69, 23},  {71, 19},  {82, 25},
    {83, 20},  {84, 22},  {95, 16},  {97, 11},  {98, 12},  {99, 13},  {101, 15}, {100, 14},
    {102, 33}, {103, 34}, {113, 32}, {114, 36}, {115, 35}, {116, 18}, {122, 38},
};
} // namespace

KeyTable KeyTable::factory() {
    KeyTable t;
    for (const auto& [code, index] : kFactoryKeys)
        t.set(code, index);
    return t;
}

void InitSettings() {
    // Assigning in place keeps references such as bFast and nDecs valid.
    theSettings = {};
}

} // namespace Settings_Vars
