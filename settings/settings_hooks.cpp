#include "settings/settings_hooks.h"

#include "settings/key_grid.h"

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks;
    return hooks;
}

QRect defaultKeyDesignRect(int keyIndex) {
    // The face's keys in design units: columns 235 apart from x 50, the four rows' tops, every key 185 by
    // 140 and ENTER two rows high from the third row.
    constexpr int kLeft = 50, kPitch = 235, kWidth = 185, kHeight = 140;
    constexpr int kRowTops[KeyGrid::kRows] = {510, 740, 970, 1200};
    constexpr int kEnterRow = 2, kEnterHeight = 370;
    const auto cell = KeyGrid::cellOf(keyIndex);
    if (!cell) return {};
    const int left = kLeft + kPitch * cell->column;
    if (keyIndex == KeyGrid::kEnter) return {left, kRowTops[kEnterRow], kWidth, kEnterHeight};
    return {left, kRowTops[cell->row], kWidth, kHeight};
}
