/*
 * Finds the program steps that can be typed, by a breadth-first search over key sequences. Each
 * sequence is replayed from an empty line through the key dispatcher, and its outcome is read from
 * the calculator's global state, which the search therefore overwrites. A sequence that stores a
 * step ends there; one that leaves an entry pending is queued, to be extended by one more key.
 */
#include "tests/persist/format/keyable_steps.h"

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"
#include "dispatch/key_table.h"
#include "ground/globals.h"
#include "ground/state.h"

#include <deque>
#include <utility>
#include <vector>

namespace TestSupport {

namespace {

// Sequences of this length are still tried, but not extended.
constexpr size_t kLongestSequence = 5;

// Presses the keys in program mode from an empty pending sequence at line 0; true when they stored a step.
// Only what keys change in program mode is put back between tries: a whole reset each time is slow.
bool press(const std::vector<int>& keys, bool user) {
    namespace C = Calculator;
    // Must be empty beforehand, since any text found here afterwards counts as a stored step.
    C::PrgLst[1].clear();
    C::prgLine = 0;
    C::LastFn.clear();
    C::parVal.clear();
    C::lblSeq.clear();
    C::bEdit = false;
    Global_Variables::bOFF = false;
    Global_Variables::bError = false;
    KeyDispatcher::resetKeys();
    Calculator::bPrgMode = true;
    Calculator::bUser = user;
    for (int k : keys) {
        KeyDispatcher::kbdDown(k);
        KeyDispatcher::kbdUp(k);
    }
    return !Calculator::PrgLst[1].empty();
}

} // namespace

std::set<std::string> KeyableSteps() {
    std::set<std::string> steps;
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    for (bool user : {false, true}) {
        std::set<std::pair<std::string, std::string>> seen{{"", ""}};
        // Starts with one empty prefix, so the first round tries each key alone.
        std::deque<std::vector<int>> queue{{}};
        while (!queue.empty()) {
            // A copy, because pop_front destroys the element.
            const std::vector<int> prefix = queue.front();
            queue.pop_front();
            for (int k = 0; k < KeyDispatcher::kKeyCount; ++k) {
                std::vector<int> keys = prefix;
                keys.push_back(k);
                if (press(keys, user)) {
                    steps.insert(Calculator::PrgLst[1].str());
                    continue;
                }
                if (!Calculator::bPrgMode || Calculator::prgLine != 0 || Global_Variables::bOFF) continue;
                const std::string& pending = Calculator::LastFn;
                if (pending.empty() || KeyDispatcher::isMarker(pending) || keys.size() >= kLongestSequence)
                    continue;
                // Sequences that leave the same pending pair are taken to continue alike, so only
                // the first, which is also a shortest, is extended.
                if (seen.emplace(pending, Calculator::parVal).second) queue.push_back(std::move(keys));
            }
        }
    }
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    return steps;
}

} // namespace TestSupport
