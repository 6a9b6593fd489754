/*
 * Implements three keys that work on the program listing rather than on the stack. BST moves
 * prgLine and shows the line, P/R flips bPrgMode, and MEM counts the empty entries of PrgLst.
 */
#include "functions/g/program_control.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"

#include <string>

namespace Calculator {

void Key4321() {
    EchoEntry();
    --prgLine;
    if (prgLine < 0) {
        prgLine = 0;
        for (int64_t line = kPrgLines - 1; line >= 0; --line) {
            if (!PrgLst[static_cast<size_t>(line)].empty()) {
                prgLine = line;
                break;
            }
        }
    }
    EndOfEditing();
    DisplayPrg();
    PrintRow("[ BST ] ", "");
}

void Key4331() {
    if (bPrgMode) {
        bPrgMode = false;
        prgLine = 0;
        PrintX("[ P/R ] -> OFF");
        EndOfEditNeutral();
    } else {
        bPrgMode = true;
        PrintRow("[ P/R ] -> ON", "");
        DisplayPrg();
        LastFn.clear();
        EndOfEditNeutral();
    }
}

void Key4345() {
    EchoEntry();
    EndOfEditNeutral();
    int64_t freeLines = 0;
    // Empty lines count wherever they stand, gaps between steps included.
    for (const auto& line : PrgLst)
        if (line.empty()) ++freeLines;
    const std::string count = Util::fmt000(freeLines);
    dspLine = " P-" + count + " r-99";
    if (Settings_Vars::bSpeak) Ports::host().speak(count + " Free program lines, 100 storage registers");
    PrintRow("[ MEM ] ", dspLine);
}

} // namespace Calculator
