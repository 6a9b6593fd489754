#pragma once
// All of the matrix library, for callers that use several parts of it.

#include "numeric/matrix_arith.h"
#include "numeric/matrix_complex.h"
#include "numeric/matrix_lu.h"
#include "numeric/matrix_store.h"
#include "numeric/matrix_text.h"
