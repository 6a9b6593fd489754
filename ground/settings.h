#pragma once
// The user settings with their factory values.

#include "ground/state.h"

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
    bool operator==(const KeyTable&) const = default;

    /// The factory keyboard equivalents.
    static KeyTable factory();

  private:
    std::vector<std::pair<int, int>> pairs_;
};

/// The settings the keys change, which a memory file also carries: Undo puts these back, and only these of
/// the settings.
struct KeyModes {
    std::string angMode = "DEG";
    std::string fixMode = "FIX";
    int64_t nDecs = 4;

    bool operator==(const KeyModes&) const = default;
};

/// The panels shown beside the face. They belong to the window, but the settings file carries them, so
/// they are kept with the settings (the settings window's Defaults keeps them as they are).
struct Panels {
    bool bWinMem = false;
    bool bWinTape = false;

    bool operator==(const Panels&) const = default;
};

/// The user settings; the member initialisers are the factory settings.
struct Settings {
    KeyModes keys;
    bool bClickSnd = true;
    bool bEffSnd = true;
    bool bFast = false;
    bool bHilight = true;
    bool bOnKeyQuit = false;
    bool bPrgIns = true;
    bool bSpeak = false;
    std::string decSep = ".";
    int64_t iClickVol = 100;
    int64_t iDspBrth = 9;
    int64_t iEffVol = 50;
    KeyTable keyAsciiEquiv = KeyTable::factory();
    int64_t nDigits = 10;
    std::string thSep = ",";
    Panels panels;

    bool operator==(const Settings&) const = default;
};

inline Settings theSettings;

// The names the code uses, bound to their members when the program is loaded (see ground/state.h).
inline constinit auto& bClickSnd = theSettings.bClickSnd;
inline constinit auto& bEffSnd = theSettings.bEffSnd;
inline constinit auto& bFast = theSettings.bFast;
inline constinit auto& bHilight = theSettings.bHilight;
inline constinit auto& bOnKeyQuit = theSettings.bOnKeyQuit;
inline constinit auto& bPrgIns = theSettings.bPrgIns;
inline constinit auto& bSpeak = theSettings.bSpeak;
inline constinit auto& decSep = theSettings.decSep;
inline constinit auto& fixMode = theSettings.keys.fixMode;
inline constinit auto& iClickVol = theSettings.iClickVol;
inline constinit auto& iDspBrth = theSettings.iDspBrth;
inline constinit auto& iEffVol = theSettings.iEffVol;
inline constinit auto& keyAsciiEquiv = theSettings.keyAsciiEquiv;
inline constinit auto& nDecs = theSettings.keys.nDecs;
inline constinit auto& nDigits = theSettings.nDigits;
inline constinit auto& thSep = theSettings.thSep;
/// Trace mode is not a factory setting: it lives with the run state, which a fresh start resets.
inline constinit auto& bTrace = Calculator::theRun.bTrace;

/// Restores the factory settings (theSettings, the angle mode among them) and the two panel switches.
void InitSettings();

} // namespace Settings_Vars
