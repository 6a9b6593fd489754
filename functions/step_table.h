#pragma once
// The table of every stored step: its code, how the listing writes it and the handler that runs it. The key
// dispatcher reads it to know which handler serves the step a key stores; InitCore installs it into the
// executor and the listing.

#include "engine/step_tables.h"

#include <span>

namespace Calculator {

/// Every row of the step table.
std::span<const StepTables::StepDef> StepRows();

/// Makes the core ready to run: installs the step table. The application, the tests, the benchmarks and
/// the fuzzers call it once before the first key or step; calling it again changes nothing.
void InitCore();

} // namespace Calculator
