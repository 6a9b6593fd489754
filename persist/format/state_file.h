#pragma once
// "Memory.txt": the calculator's whole memory (stack, registers, I, flags, program, seed, RESULT letter,
// matrices) as one flat, compact JSON object.

#include "persist/format/json_form.h"

#include <string>
#include <string_view>

namespace StateFile {

/// The file's content built from the calculator state.
std::string StateText();

/// Parses text and applies its entries over the state in force (the reset memory at start-up). An empty or
/// blank text is the empty object; a text that is no JSON object applies nothing. Entries out of range, of
/// another kind than the writer's, or that the calculator could not hold are ignored and counted. The seed
/// is never read, and any flag entry clears the overflow flag.
JsonForm::ReadReport ApplyStateText(std::string_view text);

} // namespace StateFile
