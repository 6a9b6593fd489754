#pragma once
// Every step code the keys can store, found by pressing keys: in program mode, from a fresh calculator,
// every sequence of keys that keeps a prefix pending is extended by each of the 39 keys until it stores a
// step, in run mode's USER setting off and on.

#include <set>
#include <string>

namespace TestSupport {

/// The step codes that some key sequence stores in program mode. Resets the calculator.
std::set<std::string> KeyableSteps();

} // namespace TestSupport
