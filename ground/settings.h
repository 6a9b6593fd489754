#pragma once
// The user settings with their factory values.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Settings_Vars {

/// Computer character code -> calculator key index (0..38), kept in insertion order.
class KeyTable {
public:
    void clear() { pairs_.clear(); }
    /// Adds or replaces the key index of a character code.
    void set(int charCode, int keyIndex);
    void erase(int charCode);
    std::optional<int> find(int charCode) const;
    const std::vector<std::pair<int, int>>& pairs() const { return pairs_; }

private:
    std::vector<std::pair<int, int>> pairs_;
};

inline bool bClickSnd = true;
inline bool bEffSnd = true;
inline bool bFast = false;
inline bool bHilight = true;
inline bool bOnKeyQuit = false;
inline bool bPrgIns = true;
inline bool bSpeak = false;
inline bool bTrace = false;
inline std::string decSep = ".";
inline std::string fixMode = "FIX";
inline int64_t iClickVol = 100;
inline int64_t iDspBrth = 9;
inline int64_t iEffVol = 9; // the factory 50 comes with InitSettings
inline KeyTable keyAsciiEquiv;
inline int64_t nDecs = 4;
inline int64_t nDigits = 10;
inline std::string thSep = ",";

/// Restores the factory settings (all but bTrace), the angle mode and the two panel switches.
void InitSettings();

} // namespace Settings_Vars
