#pragma once
// Matrix arithmetic behind + − × ÷ 1/x CHS and MATRIX 4 to 8. Operands are read as copies; a result
// replaces the RESULT matrix (or the operand's own matrix for CHS and MATRIX 4) only once complete. A
// failure sets the pending error, returns X unchanged and leaves the store as it was.

#include "ground/state.h"

namespace Matrix_Fns {

/// Y + X for matrices, a matrix and a number (its re), or two numbers (Complex_Fns::cAdd).
Calculator::RegStruct mAdd(const Calculator::RegStruct& y, const Calculator::RegStruct& x);
/// Y − X for matrices, a matrix and a number (its re), or two numbers (Complex_Fns::cDif).
Calculator::RegStruct mDif(const Calculator::RegStruct& y, const Calculator::RegStruct& x);
/// Negates the matrix of X's letter in place (0 becomes −0); returns x unchanged.
Calculator::RegStruct mChs(const Calculator::RegStruct& x);

/// Y × X: the matrix product, a matrix scaled by a number's re, or Complex_Fns::cMult of two numbers.
Calculator::RegStruct mMult(const Calculator::RegStruct& y, const Calculator::RegStruct& x);
/// Y ÷ X: inverse(X)·Y for two matrices, re·inverse(X), a matrix divided by a number's re, or
/// Complex_Fns::cDiv of two numbers.
Calculator::RegStruct mDiv(const Calculator::RegStruct& y, const Calculator::RegStruct& x);
/// 1/X: the inverse of X's matrix, or Complex_Fns::cRecip of a number.
Calculator::RegStruct mRecip(const Calculator::RegStruct& x);

/// The product a·b; when a's columns differ from b's rows ("Incompatible Dimensions.") or the product
/// would be too large, sets the pending error under "ERROR: [ x ] operation" and returns b.
Calculator::Mtx mFn_Mult(const Calculator::Mtx& a, const Calculator::Mtx& b);
/// The inverse of a by diagonal-pivot Gauss-Jordan (zero pivots deferred), redone with partial pivoting when
/// a zero pivot remains. Not square, singular or a 1-by-1 zero set the pending error under
/// "ERROR: [ 1/x ] operation." and return a.
Calculator::Mtx mFn_Inv(Calculator::Mtx a);
/// The transpose of a.
Calculator::Mtx mFn_Transpose(const Calculator::Mtx& a);

/// MATRIX 4: replaces X's matrix by its transpose; returns x with the new counts.
Calculator::RegStruct mTranspose(const Calculator::RegStruct& x);
/// MATRIX 5: Yᵀ·X into the RESULT matrix.
Calculator::RegStruct mTransMult(const Calculator::RegStruct& y, const Calculator::RegStruct& x);
/// MATRIX 6: RESULT − X·Y into the RESULT matrix. Writes errTitle "ERROR: [MATRIX] 6, Residual" always.
Calculator::RegStruct mResidual(const Calculator::RegStruct& y, const Calculator::RegStruct& x);
/// MATRIX 7: the largest row sum of magnitudes; for a number, its modulus.
Calculator::RegStruct mRowNorm(const Calculator::RegStruct& x);
/// MATRIX 8: the square root of the sum of squares; for a number, as mRowNorm.
Calculator::RegStruct mFrobenius(const Calculator::RegStruct& x);

} // namespace Matrix_Fns
