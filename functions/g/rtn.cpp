#include "functions/g/rtn.h"

#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/stack.h"
#include "engine/state.h"
#include "engine/tape.h"
#include "engine/text_util.h"

namespace Calculator {

void Key4332() {
    EchoEntry();
    if (GsbRtn.empty()) {
        bPrgRun = false;
        prgLine = 0;
    } else {
        prgLine = GsbRtn.back();
        GsbRtn.pop_back();
    }
    // A return to the top of memory (or an empty stack) ends the run; the executor's advance then makes
    // line 0 current.
    if (prgLine < 1) {
        bPrgRun = false;
        prgLine = -1;
    }
    EndOfEditing();
    if (Global_Variables::bPrint) TapeContainer::PrintKey("[ RTN ]->", "Line: " + Util::fmt000(prgLine));
}

} // namespace Calculator
