#pragma once
// Matrix addressing shared by the STO and RCL forms that reach whole matrices or single elements: the
// letter of an argument or a descriptor, a matrix's counts, and an element number read from a register.
// Every number that becomes a letter or an index passes through here, so none reaches outside the
// letters A to E or a matrix's bounds. (Register arguments are resolved in reg_args.h.)

#include "ground/key_codes.h"
#include "ground/state.h"

#include <cstdint>

namespace Calculator::Storage {

/// The key codes of the argument keys A to E, (i) and I.
inline constexpr int64_t kFirstMatrixCode = Keys::kFirstLetter;
inline constexpr int64_t kLastMatrixCode = Keys::kLastLetter;
inline constexpr int64_t kIndirectCode = Keys::kIndirect;
inline constexpr int64_t kIndexCode = Keys::kIndex;

/// 'A' to 'E' for the key codes 11 to 15, '\0' for any other number.
char matrixLetter(int64_t code);

/// The letter of a matrix descriptor when it is one of 'A' to 'E'; '\0' for a number or for a descriptor
/// of any other letter (which counts as an absent matrix).
char descriptorLetter(const RegStruct& v);

/// The row and column counts of the matrix stored under letter; 0 and 0 when it has none or when letter
/// is not 'A' to 'E'.
struct Dims {
    int64_t rows = 0;
    int64_t cols = 0;
};
Dims dimsOf(char letter);

/// The 1-based element number that a value stands for: the integer part of v (rounded to 11 significant
/// digits first). Anything below 1, not a number, or too large for a 64-bit integer gives 0, which
/// addresses no element.
int64_t elementNumber(double v);

} // namespace Calculator::Storage
