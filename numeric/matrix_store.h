#pragma once
// The matrix store A to E: how every matrix operation reads an operand, stores a result and reaches single
// elements, the size limit that every built matrix obeys, and DIM's row-major reshaping.

#include "ground/state.h"

#include <cstdint>
#include <string>

namespace Matrix_Fns {

/// No matrix that an operation or the text reader builds holds more elements than this.
constexpr int64_t kMaxElements = 1'000'000;

/// All the matrices of the store together hold at most this many elements: two of the largest matrices, or
/// any mix below that. It bounds what the state file must carry.
constexpr int64_t kMaxStoreElements = 2 * kMaxElements;

/// The message of an operation refused because its result would exceed kMaxElements or kMaxStoreElements.
inline constexpr const char* kTooLargeMsg = "Matrix too large.";

/// True when a rows-by-cols matrix may be built: both counts from 0 to kMaxElements and their product, in
/// checked 64-bit arithmetic, at most kMaxElements.
bool sizeFits(int64_t rows, int64_t cols);

/// The elements of every matrix of the store, over all its letters.
int64_t storeElements();

/// True when a matrix of `elements` elements may be stored under letter, replacing what the letter holds,
/// without the store passing kMaxStoreElements.
bool storeFits(char letter, int64_t elements);

/// True for the store's letters 'A' to 'E'; nothing is ever stored under any other letter.
bool isStoreLetter(char letter);

/// The matrix letter of a key code: 'A' to 'E' for the keys 11 to 15, '\0' for any other number.
char letterOfKeyCode(int64_t code);

/// The letter results are stored under: Calculator::resultMtx when it names a store letter, else 'A'.
char resultLetter();

/// The descriptor ("m" + letter, rows, columns) of the matrix m stored under letter.
Calculator::RegStruct descriptorOf(char letter, const Calculator::Mtx& m);

/// Replaces the RESULT matrix by m and returns its descriptor. When m would pass kMaxStoreElements nothing is
/// stored: the pending error gets "Matrix too large." (its title is the caller's) and the descriptor of the
/// RESULT matrix as it stands is returned.
Calculator::RegStruct storeResult(Calculator::Mtx m);

/// Replaces the matrix of descriptor x by m when x names a store letter (else stores nothing) and returns
/// x with its counts set to m's. When m would pass kMaxStoreElements nothing is stored, the pending error
/// gets "Matrix too large." and x is returned unchanged.
Calculator::RegStruct storeInPlace(const Calculator::RegStruct& x, Calculator::Mtx m);

/// A copy of an operand: for a descriptor, the matrix of its letter (empty for a letter without one or
/// outside A to E); for a number, the 1-by-1 matrix [re].
Calculator::Mtx mFn_GetMtx(const Calculator::RegStruct& v);

/// Stores v.re into element (row, col), counted from 1, of the matrix under letter, combined by op ("",
/// "+", "-", "x", "÷"). Always writes errTitle; on "Index out of bounds." or "Division by 0." nothing
/// changes and no entry is created.
void STOItem(const Calculator::RegStruct& v, const std::string& op, const std::string& letter, int64_t row,
             int64_t col);

/// x with re replaced by element (row, col), counted from 1, of the matrix under letter, combined with
/// x.re by op ("", "+", "-", "x", "÷"). Always writes errTitle; on an error returns x unchanged.
Calculator::RegStruct RCLItem(const Calculator::RegStruct& x, const std::string& op,
                              const std::string& letter, int64_t row, int64_t col);

/// m reshaped to rows by cols, its elements kept in row-major order, cut or padded with zeros. Negative
/// counts count as 0; a shape beyond kMaxElements sets "ERROR: [DIM]  function." / "Matrix too large." and
/// returns m unchanged.
Calculator::Mtx mDim(Calculator::Mtx m, int64_t rows, int64_t cols);

} // namespace Matrix_Fns
