#include "dispatch/undo_state.h"

#include "ground/fields.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace UndoState {

namespace {

namespace C = Calculator;

// ---- Equality and size of the values kept ----------------------------------------------------------------
// Numbers compare bit for bit: a NaN kept is the same NaN, and −0 is not +0.

template <class T> bool same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, C::RandomSource>)
        return a == b; // the seed and the count of draws, not the generator's 2.5 kB
    else if constexpr (std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

bool sameElements(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool sameMatrix(const C::Mtx& a, const C::Mtx& b) {
    return a.rows == b.rows && a.cols == b.cols && sameElements(a.v, b.v);
}

constexpr size_t kShortString = 15; // held inside the string object itself

size_t heapBytes(const std::string& s) {
    return s.capacity() > kShortString ? s.capacity() + 1 : 0;
}
template <class T> size_t heapBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}
size_t heapBytes(const C::Mtx& m) {
    return heapBytes(m.v);
}
template <class T> size_t heapBytes(const T&) {
    return 0;
}

// ---- One value, kept whole -------------------------------------------------------------------------------

template <class T> class ValuePart final : public Part {
  public:
    explicit ValuePart(T& live) : live_(live), copy_(live) {}
    bool changed() const override { return !same(live_, copy_); }
    std::unique_ptr<Change> take() override {
        if (same(live_, copy_)) return nullptr;
        auto change = std::make_unique<Held>(*this, std::move(copy_));
        copy_ = live_;
        return change;
    }
    size_t bytes() const override { return sizeof(*this) + heapBytes(copy_); }

  private:
    class Held final : public Change {
      public:
        Held(ValuePart& part, T value) : part_(part), value_(std::move(value)) {}
        void swap() override {
            std::swap(part_.live_, value_);
            part_.copy_ = part_.live_;
        }
        size_t bytes() const override { return sizeof(*this) + heapBytes(value_); }

      private:
        ValuePart& part_;
        T value_;
    };
    T& live_;
    T copy_;
};

// ---- An array whose elements change one at a time: only the elements changed are kept --------------------

/// How an array part reads and writes its elements: Stored is the type kept in the copy and the changes.
template <class T> struct ElementAccess {
    using Stored = T;
    static const Stored& read(const T& v) { return v; }
    static void write(T& live, const Stored& v) { live = v; }
    static void exchange(T& live, Stored& held) { std::swap(live, held); }
};
// A program line is kept as its text: the copy never writes a program line, so the program's write count
// counts the calculator's writes alone.
template <> struct ElementAccess<C::ProgramLine> {
    using Stored = std::string;
    static const Stored& read(const C::ProgramLine& v) { return v.str(); }
    static void write(C::ProgramLine& live, const Stored& v) { live = v; }
    static void exchange(C::ProgramLine& live, Stored& held) {
        std::string old = live.str();
        live = std::move(held);
        held = std::move(old);
    }
};

// The writes counted so far on an array Undo watches: a part that finds the count it saw last knows that no
// element has changed since.
template <size_t N> uint64_t writesTo(const std::array<C::ProgramLine, N>&) {
    return C::ProgramLine::writes();
}
template <class T, size_t N> uint64_t writesTo(const Counted::Array<T, N>& live) {
    return live.writes();
}

template <class T, size_t N, class Container> class ArrayPart final : public Part {
    using Access = ElementAccess<T>;
    using Stored = typename Access::Stored;
    // Elements kept as they are, bit for bit: the whole array compares at once.
    static constexpr bool kFlat = std::is_same_v<T, Stored> && std::is_trivially_copyable_v<T>;

  public:
    explicit ArrayPart(Container& live) : live_(live) {
        for (size_t i = 0; i < N; ++i)
            copy_[i] = Access::read(at(i));
        seen_ = writesTo(live_);
    }
    bool changed() const override {
        const uint64_t now = writesTo(live_);
        if (seen_ == now) return false;
        bool differs = false;
        if constexpr (kFlat) {
            differs = std::memcmp(&at(0), copy_.data(), sizeof(copy_)) != 0;
        } else {
            for (size_t i = 0; i < N && !differs; ++i)
                differs = !same(Access::read(at(i)), copy_[i]);
        }
        if (!differs) seen_ = now; // the copy is the live state: the elements need not be compared again
        return differs;
    }
    std::unique_ptr<Change> take() override {
        const uint64_t now = writesTo(live_);
        if (seen_ == now) return nullptr;
        if constexpr (kFlat)
            if (!changed()) return nullptr;
        std::vector<std::pair<uint32_t, Stored>> old;
        for (size_t i = 0; i < N; ++i) {
            const Stored& value = Access::read(at(i));
            if (same(value, copy_[i])) continue;
            old.emplace_back(static_cast<uint32_t>(i), std::move(copy_[i]));
            copy_[i] = value;
        }
        seen_ = now;
        if (old.empty()) return nullptr;
        return std::make_unique<Held>(*this, std::move(old));
    }
    size_t bytes() const override {
        size_t n = sizeof(*this);
        for (const Stored& s : copy_)
            n += heapBytes(s);
        return n;
    }

  private:
    // Reading goes through the const access, which counts no write.
    const T& at(size_t i) const { return std::as_const(live_)[i]; }

    class Held final : public Change {
      public:
        Held(ArrayPart& part, std::vector<std::pair<uint32_t, Stored>> elements)
            : part_(part), elements_(std::move(elements)) {}
        void swap() override {
            for (auto& [i, value] : elements_) {
                Access::exchange(part_.live_[i], value);
                part_.copy_[i] = Access::read(part_.at(i));
            }
        }
        size_t bytes() const override {
            size_t n = sizeof(*this) + heapBytes(elements_);
            for (const auto& e : elements_)
                n += heapBytes(e.second);
            return n;
        }

      private:
        ArrayPart& part_;
        std::vector<std::pair<uint32_t, Stored>> elements_;
    };
    Container& live_;
    std::array<Stored, N> copy_{};
    mutable uint64_t seen_ = 0;
};

template <class T, size_t N> std::unique_ptr<Part> array(Counted::Array<T, N>& live) {
    return std::make_unique<ArrayPart<T, N, Counted::Array<T, N>>>(live);
}
template <size_t N> std::unique_ptr<Part> array(std::array<C::ProgramLine, N>& live) {
    return std::make_unique<ArrayPart<C::ProgramLine, N, std::array<C::ProgramLine, N>>>(live);
}

// ---- The matrices: a letter whose write count has not moved is not looked at; a matrix that keeps its shape
// keeps only its changed elements

class MatricesPart final : public Part {
    using Map = std::map<char, C::Mtx>;
    using Counts = std::array<uint64_t, 256>;

  public:
    explicit MatricesPart(C::MatrixStore& live) : live_(live), copy_(live.items()) { seeAll(); }
    bool changed() const override {
        if (seenTotal_ == live_.writes()) return false;
        for (const char letter : written())
            if (!sameLetter(letter)) return true;
        seeAll(); // every letter written holds what the copy holds
        return false;
    }
    std::unique_ptr<Change> take() override {
        if (seenTotal_ == live_.writes()) return nullptr;
        std::vector<Entry> entries;
        for (const char letter : written()) {
            if (sameLetter(letter)) continue;
            const auto now = live_.find(letter);
            const auto was = copy_.find(letter);
            const bool inNow = now != live_.end(), inWas = was != copy_.end();
            Entry e{letter, {}, {}};
            if (inNow && inWas && now->second.rows == was->second.rows &&
                now->second.cols == was->second.cols && now->second.v.size() == was->second.v.size() &&
                fewChanged(now->second, was->second, e.elements)) {
                for (const auto& [i, v] : e.elements)
                    was->second.v[i] = now->second.v[i];
            } else {
                e.elements.clear();
                if (inWas) e.whole = std::move(was->second);
                if (inNow)
                    copy_[letter] = now->second;
                else
                    copy_.erase(letter);
            }
            entries.push_back(std::move(e));
        }
        seeAll();
        if (entries.empty()) return nullptr;
        return std::make_unique<Held>(*this, std::move(entries));
    }
    size_t bytes() const override {
        size_t n = sizeof(*this);
        for (const auto& [letter, m] : copy_)
            n += sizeof(m) + heapBytes(m);
        return n;
    }

  private:
    struct Entry {
        char letter;
        std::optional<C::Mtx> whole;                       // the matrix as it was (none: it did not exist)
        std::vector<std::pair<uint32_t, double>> elements; // or only the elements that changed, as they were
    };

    // The letters, held now or in the copy, whose count has moved since the part last saw them. A letter
    // held by neither cannot differ, whatever its count.
    std::vector<char> written() const {
        std::vector<char> letters;
        for (const auto& [letter, m] : live_)
            if (live_.writes(letter) != seen_[static_cast<unsigned char>(letter)]) letters.push_back(letter);
        for (const auto& [letter, m] : copy_)
            if (!live_.contains(letter) && live_.writes(letter) != seen_[static_cast<unsigned char>(letter)])
                letters.push_back(letter);
        return letters;
    }
    bool sameLetter(char letter) const {
        const auto now = live_.find(letter);
        const auto was = copy_.find(letter);
        if (now == live_.end() || was == copy_.end()) return now == live_.end() && was == copy_.end();
        return sameMatrix(now->second, was->second);
    }
    // Called when the copy holds what the store holds.
    void seeAll() const {
        for (size_t l = 0; l < seen_.size(); ++l)
            seen_[l] = live_.writes(static_cast<char>(l));
        seenTotal_ = live_.writes();
    }
    // After a swap of letter: when the part had seen every write to it before, the copy still holds what
    // the store holds, and the swap's own write is seen too.
    void seeSwap(char letter, uint64_t before) {
        auto& seen = seen_[static_cast<unsigned char>(letter)];
        if (seen == before) seen = live_.writes(letter);
    }

    // The changed elements of two matrices of one shape, as they were, when they take less room than the
    // whole matrix.
    static bool fewChanged(const C::Mtx& now, const C::Mtx& was,
                           std::vector<std::pair<uint32_t, double>>& out) {
        const size_t limit = now.v.size() * sizeof(double) / sizeof(out.front()) / 2;
        for (size_t i = 0; i < now.v.size(); ++i) {
            if (same(now.v[i], was.v[i])) continue;
            if (out.size() >= limit) return false;
            out.emplace_back(static_cast<uint32_t>(i), was.v[i]);
        }
        return true;
    }

    class Held final : public Change {
      public:
        Held(MatricesPart& part, std::vector<Entry> entries) : part_(part), entries_(std::move(entries)) {}
        void swap() override {
            for (Entry& e : entries_) {
                const uint64_t before = part_.live_.writes(e.letter);
                if (e.whole || e.elements.empty())
                    swapWhole(e);
                else
                    swapElements(e);
                part_.seeSwap(e.letter, before);
            }
        }
        size_t bytes() const override {
            size_t n = sizeof(*this) + heapBytes(entries_);
            for (const Entry& e : entries_)
                n += heapBytes(e.elements) + (e.whole ? heapBytes(*e.whole) : 0);
            return n;
        }

      private:
        void swapElements(Entry& e) {
            const auto li = part_.live_.find(e.letter);
            const auto ci = part_.copy_.find(e.letter);
            // A matrix removed or reshaped by something outside any action since is left as it is.
            if (li == part_.live_.end() || ci == part_.copy_.end() ||
                li->second.v.size() != ci->second.v.size())
                return;
            C::Mtx& live = part_.live_.write(e.letter);
            C::Mtx& copy = ci->second;
            for (auto& [i, v] : e.elements) {
                if (i >= live.v.size()) continue;
                std::swap(live.v[i], v);
                copy.v[i] = live.v[i];
            }
        }
        void swapWhole(Entry& e) {
            std::optional<C::Mtx> now;
            if (const auto it = part_.live_.find(e.letter); it != part_.live_.end()) {
                now = std::move(part_.live_.write(e.letter));
                part_.live_.erase(e.letter);
            }
            if (e.whole) {
                C::Mtx& live = part_.live_.write(e.letter);
                live = std::move(*e.whole);
                part_.copy_[e.letter] = live;
            } else {
                part_.copy_.erase(e.letter);
            }
            e.whole = std::move(now);
        }
        MatricesPart& part_;
        std::vector<Entry> entries_;
    };

    C::MatrixStore& live_;
    Map copy_;
    mutable Counts seen_{};
    mutable uint64_t seenTotal_ = 0;
};

// ---- Small values watched together: one comparison pass and, when any changed, one copy of them all ------

template <class... T> class GroupPart final : public Part {
    using Indexes = std::index_sequence_for<T...>;
    using Mask = uint32_t; // one bit a member: the members the action changed
    static_assert(sizeof...(T) <= 32);

  public:
    explicit GroupPart(T&... live) : live_(live...), copy_(live...) {}
    bool changed() const override { return changedMask(Indexes{}) != 0; }
    std::unique_ptr<Change> take() override {
        const Mask mask = changedMask(Indexes{});
        if (mask == 0) return nullptr;
        auto change = std::make_unique<Held>(*this, std::move(copy_), mask);
        copy_ = live_;
        return change;
    }
    size_t bytes() const override { return sizeof(*this) + heapOf(copy_, Indexes{}); }

  private:
    template <size_t... I> Mask changedMask(std::index_sequence<I...>) const {
        return ((same(std::get<I>(live_), std::get<I>(copy_)) ? Mask{0} : Mask{1} << I) | ...);
    }
    template <size_t... I> static size_t heapOf(const std::tuple<T...>& values, std::index_sequence<I...>) {
        return (heapBytes(std::get<I>(values)) + ... + 0);
    }
    // Only the members the action changed are put back: a member changed outside any action since (a format
    // chosen in the menu) stays as it is.
    class Held final : public Change {
      public:
        Held(GroupPart& part, std::tuple<T...> values, Mask mask)
            : part_(part), values_(std::move(values)), mask_(mask) {}
        void swap() override { swapChanged(Indexes{}); }
        size_t bytes() const override { return sizeof(*this) + heapOf(values_, Indexes{}); }

      private:
        template <size_t... I> void swapChanged(std::index_sequence<I...>) {
            ((mask_ & (Mask{1} << I) ? swapOne<I>() : void()), ...);
        }
        template <size_t I> void swapOne() {
            std::swap(std::get<I>(part_.live_), std::get<I>(values_));
            std::get<I>(part_.copy_) = std::get<I>(part_.live_);
        }
        GroupPart& part_;
        std::tuple<T...> values_;
        Mask mask_;
    };
    std::tuple<T&...> live_;
    std::tuple<T...> copy_;
};

template <class... T> std::unique_ptr<Part> group(T&... live) {
    return std::make_unique<GroupPart<T...>>(live...);
}

template <class T> std::unique_ptr<Part> value(T& live) {
    return std::make_unique<ValuePart<T>>(live);
}

} // namespace

// ---- Which part watches a member, by the member's type ----------------------------------------------------
// A member whose type has an overload here is watched by a part of its own; every other member joins the
// one group of small values.

std::unique_ptr<Part> partFor(C::RegisterFile& live) {
    return array(live);
}
std::unique_ptr<Part> partFor(std::array<C::ProgramLine, C::kPrgLines>& live) {
    return array(live);
}
std::unique_ptr<Part> partFor(C::MatrixStore& live) {
    return std::make_unique<MatricesPart>(live);
}
// Copied only when it changes: the return stack's copy takes the heap, the generator's is 2.5 kB.
std::unique_ptr<Part> partFor(std::vector<int64_t>& live) {
    return value(live);
}
std::unique_ptr<Part> partFor(C::RandomSource& live) {
    return value(live);
}

namespace {

template <class T>
concept WatchedAlone = requires(T& t) {
    partFor(t);
};

template <class T> auto ifGrouped(T& member) {
    if constexpr (WatchedAlone<T>)
        return std::tuple<>{};
    else
        return std::tuple<T&>{member};
}

// The parts of the members of the structs given: the small values watched as one (most keys change several
// of them), each larger member by its own part, which keeps only what changed.
template <class... S> std::vector<std::unique_ptr<Part>> partsOf(S&... structs) {
    std::vector<std::unique_ptr<Part>> parts;
    auto grouped = std::apply([](auto&... m) { return std::tuple_cat(ifGrouped(m)...); },
                              std::tuple_cat(Fields::tie(structs)...));
    parts.push_back(std::apply([](auto&... m) { return group(m...); }, grouped));
    auto alone = [&](auto& member) {
        if constexpr (WatchedAlone<std::remove_cvref_t<decltype(member)>>) parts.push_back(partFor(member));
    };
    (Fields::forEach(structs, alone), ...);
    return parts;
}

} // namespace

std::vector<std::unique_ptr<Part>> calculatorParts() {
    return std::apply([](auto&... state) { return partsOf(state...); }, undoneState());
}

} // namespace UndoState
