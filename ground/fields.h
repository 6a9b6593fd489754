#pragma once
// The members of a plain struct (an aggregate with public members and no base), visited in order with no
// list of them: a member added to the struct is visited, copied and compared with no other change. The
// members are counted by how many initialisers the struct takes, and bound by a structured binding.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Fields {

/// The most members a visited struct may have.
inline constexpr size_t kMaxMembers = 24;

namespace detail {

// Stands for any member's initialiser; only ever named in unevaluated contexts.
struct AnyInit {
    template <class T> operator T() const;
};

template <class T, size_t... I> constexpr bool takes(std::index_sequence<I...>) {
    return requires {
        T{(void(I), AnyInit{})...};
    };
}

template <class T, size_t N> constexpr size_t countFrom() {
    if constexpr (N > kMaxMembers || !takes<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return countFrom<T, N + 1>();
}

} // namespace detail

/// The number of members of the aggregate T.
template <class T> inline constexpr size_t kCount = detail::countFrom<std::remove_cvref_t<T>, 0>();

/// A tuple of references to the object's members, in the order they are declared.
template <class T> auto tie(T& object) {
    using Plain = std::remove_cvref_t<T>;
    static_assert(std::is_aggregate_v<Plain>, "only a plain struct's members can be visited");
    constexpr size_t n = kCount<Plain>;
    static_assert(n >= 1 && n <= kMaxMembers, "a visited struct has 1 to kMaxMembers members");
    if constexpr (n == 1) {
        auto& [a] = object;
        return std::tie(a);
    } else if constexpr (n == 2) {
        auto& [a, b] = object;
        return std::tie(a, b);
    } else if constexpr (n == 3) {
        auto& [a, b, c] = object;
        return std::tie(a, b, c);
    } else if constexpr (n == 4) {
        auto& [a, b, c, d] = object;
        return std::tie(a, b, c, d);
    } else if constexpr (n == 5) {
        auto& [a, b, c, d, e] = object;
        return std::tie(a, b, c, d, e);
    } else if constexpr (n == 6) {
        auto& [a, b, c, d, e, f] = object;
        return std::tie(a, b, c, d, e, f);
    } else if constexpr (n == 7) {
        auto& [a, b, c, d, e, f, g] = object;
        return std::tie(a, b, c, d, e, f, g);
    } else if constexpr (n == 8) {
        auto& [a, b, c, d, e, f, g, h] = object;
        return std::tie(a, b, c, d, e, f, g, h);
    } else if constexpr (n == 9) {
        auto& [a, b, c, d, e, f, g, h, i] = object;
        return std::tie(a, b, c, d, e, f, g, h, i);
    } else if constexpr (n == 10) {
        auto& [a, b, c, d, e, f, g, h, i, j] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j);
    } else if constexpr (n == 11) {
        auto& [a, b, c, d, e, f, g, h, i, j, k] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k);
    } else if constexpr (n == 12) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l);
    } else if constexpr (n == 13) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m);
    } else if constexpr (n == 14) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n);
    } else if constexpr (n == 15) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o);
    } else if constexpr (n == 16) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
    } else if constexpr (n == 17) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q);
    } else if constexpr (n == 18) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r);
    } else if constexpr (n == 19) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s);
    } else if constexpr (n == 20) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t);
    } else if constexpr (n == 21) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u);
    } else if constexpr (n == 22) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v);
    } else if constexpr (n == 23) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w);
    } else if constexpr (n == 24) {
        auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x] = object;
        return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x);
    }
}

/// Calls f(member) for each member of t, in order.
template <class T, class F> void forEach(T& t, F&& f) {
    std::apply([&](auto&... member) { (f(member), ...); }, tie(t));
}

/// Calls f(a's member, b's member) for each member of two structs of one type, in order.
template <class T, class U, class F> void forEachPair(T& a, U& b, F&& f) {
    static_assert(std::is_same_v<std::remove_cvref_t<T>, std::remove_cvref_t<U>>);
    auto left = tie(a);
    auto right = tie(b);
    [&]<size_t... I>(std::index_sequence<I...>) {
        (f(std::get<I>(left), std::get<I>(right)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(left)>>{});
}

} // namespace Fields
