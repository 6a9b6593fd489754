#pragma once
// Containers that count the writes made to them, so that a watcher (Undo) that finds the count it saw last
// knows, without comparing a single element, that nothing has changed since. A count rises on every
// mutable access, whether or not the caller then changes anything: a write counted needlessly costs the
// watcher one comparison, a write not counted would go unseen. Whole-container assignment counts as a write
// to everything, so an assigned store (a reset, a rollback, a file loaded) is never taken for the one seen.
// Two containers compare equal by their contents alone; the counts are the watcher's business.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

namespace Counted {

/// A fixed array with one write count: every non-const access raises it.
template <class T, size_t N> class Array {
  public:
    using value_type = T;

    Array() = default;
    explicit Array(const std::array<T, N>& items) : items_(items) {}
    Array(const Array&) = default;
    Array(Array&&) noexcept = default;
    Array& operator=(const Array& other) {
        items_ = other.items_;
        ++writes_;
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        items_ = std::move(other.items_);
        ++writes_;
        ++other.writes_;
        return *this;
    }

    Array& operator=(const std::array<T, N>& items) {
        items_ = items;
        ++writes_;
        return *this;
    }

    const T& operator[](size_t i) const { return items_[i]; }
    T& operator[](size_t i) {
        ++writes_;
        return items_[i];
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() {
        ++writes_;
        return items_.begin();
    }
    auto end() { return items_.end(); }
    void fill(const T& value) {
        ++writes_;
        items_.fill(value);
    }
    static constexpr size_t size() { return N; }
    /// The elements, to read.
    const std::array<T, N>& items() const { return items_; }
    operator const std::array<T, N>&() const { return items_; }

    /// The non-const accesses so far.
    uint64_t writes() const { return writes_; }

    friend bool operator==(const Array& a, const Array& b) { return a.items_ == b.items_; }
    friend bool operator==(const Array& a, const std::array<T, N>& b) { return a.items_ == b; }

  private:
    std::array<T, N> items_{};
    uint64_t writes_ = 0;
};

/// Values kept under a letter, with a write count per letter. A letter's value is read with find() or [] and
/// written only through write(), erase(), clear() and assignment, each of which raises the count of every
/// letter it may change.
template <class V> class LetterMap {
    using Map = std::map<char, V>;

  public:
    using const_iterator = typename Map::const_iterator;

    LetterMap() = default;
    LetterMap(const LetterMap&) = default;
    LetterMap(LetterMap&&) noexcept = default;
    LetterMap& operator=(const LetterMap& other) { return assign(Map(other.items_)); }
    LetterMap& operator=(LetterMap&& other) noexcept {
        other.raiseAll();
        return assign(std::move(other.items_));
    }
    LetterMap& operator=(Map items) { return assign(std::move(items)); }

    /// The value under letter, to change; made empty when the letter had none.
    V& write(char letter) {
        raise(letter);
        return items_[letter];
    }
    /// Removes the value under letter.
    void erase(char letter) {
        raise(letter);
        items_.erase(letter);
    }
    void clear() { assign(Map()); }

    /// The value under letter, to read: an empty value when the letter has none (and none is made).
    const V& operator[](char letter) const {
        static const V kNone{};
        const auto it = items_.find(letter);
        return it == items_.end() ? kNone : it->second;
    }
    /// The value under letter, which must have one.
    const V& at(char letter) const { return items_.at(letter); }
    const_iterator find(char letter) const { return items_.find(letter); }
    bool contains(char letter) const { return items_.contains(letter); }
    size_t count(char letter) const { return items_.count(letter); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// The letters and their values, to read.
    const Map& items() const { return items_; }
    operator const Map&() const { return items_; }

    /// The writes to letter so far.
    uint64_t writes(char letter) const { return writes_[static_cast<unsigned char>(letter)]; }
    /// The writes to any letter so far.
    uint64_t writes() const { return total_; }

    friend bool operator==(const LetterMap& a, const LetterMap& b) { return a.items_ == b.items_; }
    friend bool operator==(const LetterMap& a, const Map& b) { return a.items_ == b; }

  private:
    void raise(char letter) {
        ++writes_[static_cast<unsigned char>(letter)];
        ++total_;
    }
    // Every letter the store holds before or after is written.
    LetterMap& assign(Map items) {
        raiseAll();
        items_ = std::move(items);
        raiseAll();
        return *this;
    }
    void raiseAll() {
        for (const auto& [letter, value] : items_)
            raise(letter);
        ++total_;
    }

    Map items_;
    std::array<uint64_t, 256> writes_{};
    uint64_t total_ = 0;
};

} // namespace Counted
