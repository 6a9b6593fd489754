/*
 * Rows reach TapeContainer only while bPrint is set; PrintX formats X after that test, so nothing
 * is formatted with printing off.
 */
#include "engine/tape.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "ground/globals.h"
#include "ground/state.h"

namespace Calculator {

void PrintRow(std::string_view keys, std::string_view display) {
    if (Global_Variables::bPrint) TapeContainer::PrintKey(keys, display);
}

void PrintX(std::string_view keys) {
    if (Global_Variables::bPrint) TapeContainer::PrintKey(keys, Global_Methods::DspReg(Stk[kX]));
}

} // namespace Calculator
