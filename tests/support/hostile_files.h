#pragma once
// Texts of stored files made to cost a reader much: very many members, members the reader does not use,
// deep nesting and long runs of empty objects. Shared by the readers' tests and their benchmarks.

#include <string>

namespace HostileFiles {

/// An object of n members the readers do not use ("Z0" to "Z<n-1>", each 0), then `last` (a member text
/// such as "\"REG-05\":\"r|7\"", or empty).
inline std::string unknownMembers(int n, const std::string& last = "") {
    std::string s = "{";
    s.reserve(static_cast<size_t>(n) * 12 + last.size() + 2);
    for (int i = 0; i < n; ++i)
        s += "\"Z" + std::to_string(i) + "\":0,";
    s += last.empty() ? std::string("\"Z\":0") : last;
    s += "}";
    return s;
}

/// An object whose one member repeats n times with the values "r|0" to "r|<n-1>".
inline std::string repeatedMember(int n, const std::string& name) {
    std::string s = "{";
    for (int i = 0; i < n; ++i)
        s += (i ? ",\"" : "\"") + name + "\":\"r|" + std::to_string(i) + "\"";
    return s + "}";
}

/// A member holding arrays nested `levels` deep.
inline std::string deepArrays(int levels) {
    return "{\"a\":" + std::string(static_cast<size_t>(levels), '[') +
           std::string(static_cast<size_t>(levels), ']') + "}";
}

/// A member holding an array of n empty objects.
inline std::string emptyObjects(int n) {
    std::string s = "{\"a\":[";
    s.reserve(static_cast<size_t>(n) * 3 + 8);
    for (int i = 0; i < n; ++i)
        s += "{},";
    return s + "{}]}";
}

} // namespace HostileFiles
