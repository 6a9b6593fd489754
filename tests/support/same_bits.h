#pragma once
// Two copies of the calculator's state compared exactly: numbers bit for bit (a NaN is the same NaN, −0 is
// not +0), plain structs member by member, so that a member added to a struct is compared with no other
// change.

#include "ground/fields.h"
#include "ground/state.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace TestSupport {

template <class T> bool sameBits(const T& a, const T& b);

namespace detail {
template <class T> struct IsSequence : std::false_type {};
template <class T, size_t N> struct IsSequence<std::array<T, N>> : std::true_type {};
template <class T> struct IsSequence<std::vector<T>> : std::true_type {};
template <class K, class V> struct IsSequence<std::map<K, V>> : std::true_type {};
template <class T> struct IsTuple : std::false_type {};
template <class... T> struct IsTuple<std::tuple<T...>> : std::true_type {};
template <class A, class B> struct IsTuple<std::pair<A, B>> : std::true_type {};
} // namespace detail

template <class T> bool sameBits(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    } else if constexpr (std::is_same_v<T, Calculator::Mtx>) {
        return a.rows == b.rows && a.cols == b.cols && sameBits(a.v, b.v);
    } else if constexpr (detail::IsSequence<T>::value) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (!sameBits(*i, *j)) return false;
        return true;
    } else if constexpr (detail::IsTuple<T>::value) {
        return [&]<size_t... I>(std::index_sequence<I...>) {
            return (sameBits(std::get<I>(a), std::get<I>(b)) && ...);
        }
        (std::make_index_sequence<std::tuple_size_v<T>>{});
    } else if constexpr (std::is_aggregate_v<T> && !std::is_array_v<T>) {
        bool same = true;
        Fields::forEachPair(a, b, [&](const auto& x, const auto& y) { same = same && sameBits(x, y); });
        return same;
    } else {
        return a == b;
    }
}

} // namespace TestSupport
