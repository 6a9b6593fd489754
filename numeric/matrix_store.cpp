/*
 * Keeps the lettered matrices within a size budget and gives the rest of the library its way in
 * and out of them. Operands leave as copies through mFn_GetMtx, and whole results come back
 * through storeResult or storeInPlace, which both ask storeFits before writing. Single elements go
 * through STOItem and RCLItem, which share one bounds check and count from 1 while the matrix
 * counts from 0. Refusals are reported through the global error fields, not by exceptions.
 */
#include "numeric/matrix_store.h"

#include "ground/globals.h"
#include "ground/key_codes.h"

#include <algorithm>

namespace Matrix_Fns {

using Calculator::Mtx;
using Calculator::RegStruct;
namespace GV = Global_Variables;

namespace {

constexpr char kDefaultResultLetter = 'A';

/// The stored matrix of letter, or nullptr for a letter without one or outside the store.
const Mtx* storedMatrix(char letter) {
    if (!isStoreLetter(letter)) return nullptr;
    auto it = Calculator::Matrix.find(letter);
    return it == Calculator::Matrix.end() ? nullptr : &it->second;
}

/// The letter of a one-letter text, or '\0' (never a store letter) for any other text.
char letterOf(const std::string& text) {
    return text.size() == 1 ? text[0] : '\0';
}

// Also takes the null that storedMatrix gives for a missing matrix, so callers need no separate
// test before using the pointer.
bool inBounds(const Mtx* m, int64_t row, int64_t col) {
    // Compared before subtracting 1, so that no row or column value can overflow.
    return m != nullptr && row >= 1 && row <= m->rows && col >= 1 && col <= m->cols;
}

} // namespace

bool sizeFits(int64_t rows, int64_t cols) {
    if (rows < 0 || cols < 0 || rows > kMaxElements || cols > kMaxElements) return false;
    if (rows == 0 || cols == 0) return true;
    // Dividing avoids forming the product. With 3 columns the truncated limit is 333333 rows;
    // 333334 would make 1000002 elements and is refused.
    return rows <= kMaxElements / cols;
}

int64_t storeElements() {
    int64_t n = 0;
    for (const auto& [letter, m] : Calculator::Matrix)
        n += static_cast<int64_t>(m.v.size());
    return n;
}

bool storeFits(char letter, int64_t elements) {
    const auto it = Calculator::Matrix.find(letter);
    const int64_t replaced = it == Calculator::Matrix.end() ? 0 : static_cast<int64_t>(it->second.v.size());
    // What the letter holds now is subtracted first because it will be replaced: in a full store
    // of 2000000, a letter holding 1000000 can still take another 1000000.
    return elements >= 0 && storeElements() - replaced + elements <= kMaxStoreElements;
}

bool isStoreLetter(char letter) {
    return letter >= 'A' && letter <= 'E';
}

char letterOfKeyCode(int64_t code) {
    return Keys::letterOf(code);
}

char resultLetter() {
    const std::string& r = Calculator::resultMtx;
    return r.size() == 1 && isStoreLetter(r[0]) ? r[0] : kDefaultResultLetter;
}

RegStruct descriptorOf(char letter, const Mtx& m) {
    return RegStruct{std::string("m") + letter, static_cast<double>(m.rows), static_cast<double>(m.cols)};
}

namespace {

// Leaves errTitle alone, unlike the SetError calls elsewhere, so the title set by the calling
// operation stays in place.
void refuseTooLarge() {
    GV::bError = true;
    GV::errMsg = kTooLargeMsg;
}

} // namespace

RegStruct storeResult(Mtx m) {
    const char letter = resultLetter();
    if (!storeFits(letter, static_cast<int64_t>(m.v.size()))) {
        refuseTooLarge();
        const auto it = Calculator::Matrix.find(letter);
        return descriptorOf(letter, it == Calculator::Matrix.end() ? Mtx() : it->second);
    }
    // Built before the move, while m still has its counts and elements.
    RegStruct d = descriptorOf(letter, m);
    Calculator::Matrix.write(letter) = std::move(m);
    return d;
}

RegStruct storeInPlace(const RegStruct& x, Mtx m) {
    // The budget matters only when something will be written; for a number or a letter outside the
    // store the check is skipped and just the counts in the returned value change.
    if (x.isMatrix() && isStoreLetter(x.letter()) &&
        !storeFits(x.letter(), static_cast<int64_t>(m.v.size()))) {
        refuseTooLarge();
        return x;
    }
    RegStruct out = x;
    out.re = static_cast<double>(m.rows);
    out.im = static_cast<double>(m.cols);
    if (x.isMatrix() && isStoreLetter(x.letter())) Calculator::Matrix.write(x.letter()) = std::move(m);
    return out;
}

Mtx mFn_GetMtx(const RegStruct& v) {
    if (!v.isMatrix()) return Mtx(1, 1, v.re);
    const Mtx* m = storedMatrix(v.letter());
    return m ? *m : Mtx();
}

void STOItem(const RegStruct& v, const std::string& op, const std::string& letter, int64_t row, int64_t col) {
    // Written before any check, so the title changes even when the store succeeds; bError tells
    // whether an error occurred.
    GV::errTitle = "ERROR: [STO]" + (op.empty() ? std::string(" ") : "[ " + op + " ] [" + letter + " ]") +
                   "matrix element";
    if (!inBounds(storedMatrix(letterOf(letter)), row, col)) {
        GV::bError = true;
        GV::errMsg = "Index out of bounds.";
        return;
    }
    // Write access is requested only after the bounds check has found the matrix, so a bad letter
    // or index cannot add an entry.
    double& e = Calculator::Matrix.write(letterOf(letter)).at(row - 1, col - 1);
    if (op == "+") {
        e = v.re + e;
    } else if (op == "-") {
        e = e - v.re;
    } else if (op == "x") {
        e = v.re * e;
    } else if (op == "÷") {
        // Tested before the element is assigned, so it keeps its old value on refusal.
        if (v.re == 0) {
            GV::bError = true;
            GV::errMsg = "Division by 0.";
            return;
        }
        e = e / v.re;
    } else {
        e = v.re;
    }
}

RegStruct RCLItem(const RegStruct& x, const std::string& op, const std::string& letter, int64_t row,
                  int64_t col) {
    GV::errTitle = "ERROR: [RCL]" + (op.empty() ? std::string(" ") : "[ " + op + " ] ") + "matrix element";
    const Mtx* m = storedMatrix(letterOf(letter));
    if (!inBounds(m, row, col)) {
        GV::bError = true;
        GV::errMsg = "Index out of bounds.";
        return x;
    }
    const double e = m->at(row - 1, col - 1);
    // Starts from x so that everything except re, the imaginary part included, carries over.
    RegStruct out = x;
    if (op == "+") {
        out.re = x.re + e;
    } else if (op == "-") {
        out.re = x.re - e;
    } else if (op == "x") {
        out.re = x.re * e;
    } else if (op == "÷") {
        if (e == 0) {
            GV::bError = true;
            GV::errMsg = "Division by 0.";
            return x;
        }
        out.re = x.re / e;
    } else {
        out.re = e;
    }
    return out;
}

Mtx mDim(Mtx m, int64_t rows, int64_t cols) {
    rows = std::max<int64_t>(rows, 0);
    cols = std::max<int64_t>(cols, 0);
    if (!sizeFits(rows, cols)) {
        GV::SetError("ERROR: [DIM]  function.", kTooLargeMsg);
        return m;
    }
    Mtx out(rows, cols);
    // Both layouts are row-major, so the element list carries over as it is.
    const size_t kept = std::min(out.v.size(), m.v.size());
    std::copy_n(m.v.begin(), kept, out.v.begin());
    return out;
}

} // namespace Matrix_Fns
