#include "tests/support/recorder_host.h"

#include "engine/globals.h"
#include "engine/settings.h"
#include "engine/state.h"
#include "functions/step_table.h"

namespace TestSupport {

void SetStack(double x, double y, double z, double t) {
    using namespace Calculator;
    Stk[kX] = Real(x);
    Stk[kY] = Real(y);
    Stk[kZ] = Real(z);
    Stk[kT] = Real(t);
}

void ResetEngine() {
    namespace GV = Global_Variables;
    Calculator::InitCore();
    Settings_Vars::InitSettings();
    Settings_Vars::bTrace = false;
    Calculator::InitMemory();
    Calculator::bPrgMode = false;
    Calculator::bPrgRun = false;
    Calculator::bPause = false;
    Calculator::LastFn.clear();
    Calculator::lblSeq.clear();
    Calculator::dspLine = "0.00";
    GV::bError = false;
    GV::errTitle.clear();
    GV::errMsg.clear();
    GV::bPrint = false;
    GV::bOFF = false;
    GV::buUpEvent = false;
    GV::scrScale = 0.3;
}

} // namespace TestSupport
