#include "engine/step_tables.h"

// One include per module of handlers.
#include "engine/arith_keys.h"
#include "engine/entry.h"
#include "engine/executor.h"
#include "engine/stack.h"
#include "engine/stats_keys.h"
#include "functions/f/complex_entry.h"
#include "functions/f/display_format.h"
#include "functions/f/f_functions.h"
#include "functions/f/integrate.h"
#include "functions/f/labels_clears.h"
#include "functions/f/loop_counters.h"
#include "functions/f/matrix_keys.h"
#include "functions/f/perm_random.h"
#include "functions/f/regression.h"
#include "functions/f/solve.h"
#include "functions/f/to_rect.h"
#include "functions/g/angle_modes.h"
#include "functions/g/clear_x.h"
#include "functions/g/cond_tests.h"
#include "functions/g/flags.h"
#include "functions/g/g_functions.h"
#include "functions/g/percent_comb.h"
#include "functions/g/rtn.h"
#include "functions/g/stack_ops.h"
#include "functions/g/stats.h"
#include "functions/storage/recall.h"
#include "functions/storage/register_arith.h"
#include "functions/storage/result_ran.h"
#include "functions/storage/stats_recall.h"
#include "functions/storage/sto.h"
#include "functions/storage/sto_rcl_g.h"
#include "functions/storage/sto_rcl_matrix.h"
#include "functions/storage/user_elements.h"

namespace Calculator::StepTables {

DigitHandler digit() {
    return Key0_9;
}

const Table& oneField() {
    static const Table t = {
        {"10", Key10}, {"11", Key11}, {"12", Key12}, {"13", Key13}, {"14", Key14},
        {"15", Key15}, {"16", Key16}, {"20", Key20}, {"23", Key23}, {"24", Key24},
        {"25", Key25}, {"26", Key26}, {"30", Key30}, {"31", Key31}, {"40", Key40},
        {"48", Key48}, {"49", Key49}, {"33", Key33}, {"34", Key34}, {"36", Key36},
    };
    return t;
}

const Table& f2() {
    static const Table t = {
        {"34", Key4234}, {"31", Key4231}, {"1", Key4201},  {"36", Key4236}, {"40", Key4240},
        {"0", Key4200},  {"2", Key4202},  {"3", Key4203},  {"25", Key4225}, {"30", Key4230},
        {"32", Key4232}, {"44", Key4244}, {"48", Key4248}, {"49", Key4249},
    };
    return t;
}

const Table& g2() {
    static const Table t = {
        {"20", Key4320}, {"10", Key4310}, {"1", Key4301},  {"7", Key4307},  {"8", Key4308},  {"9", Key4309},
        {"14", Key4314}, {"15", Key4315}, {"26", Key4326}, {"33", Key4333}, {"36", Key4336}, {"40", Key4340},
        {"0", Key4300},  {"2", Key4302},  {"3", Key4303},  {"11", Key4311}, {"12", Key4312}, {"13", Key4313},
        {"16", Key4316}, {"23", Key4323}, {"24", Key4324}, {"25", Key4325}, {"34", Key4334}, {"44", Key4344},
        {"48", Key4348}, {"49", Key4349}, {"32", Key4332}, {"35", Key4335},
    };
    return t;
}

const Table& sto2() {
    static const Table t = {
        {"36", Key4436},
        {kAnyArgument, Key44},
        {"26", Key4426},
    };
    return t;
}

const Table& rcl2() {
    static const Table t = {
        {kAnyArgument, Key45},
        {"49", Key4549},
        {"26", Key4526},
        {"36", Key4536},
    };
    return t;
}

const Table& f3() {
    static const Table t = {
        {"20", Key4220}, {"10", Key4210}, {"21", Key4221}, {"4", Key4204}, {"5", Key4205},
        {"6", Key4206},  {"7", Key4207},  {"8", Key4208},  {"9", Key4209}, {"16", Key4216},
        {"22", Key4222}, {"23", Key4223}, {"26", Key4226},
    };
    return t;
}

const Table& g3() {
    static const Table t = {
        {"30", Key4330}, {"4", Key4304}, {"5", Key4305}, {"6", Key4306}, {"22", Key4322},
    };
    return t;
}

const Table& sto3() {
    static const Table t = {
        {"40", Key4440}, {"30", Key4430}, {"20", Key4420}, {"10", Key4410}, {"16", Key4416}, {"43", Key4443},
    };
    return t;
}

const Table& rcl3() {
    static const Table t = {
        {"40", Key4540}, {"30", Key4530}, {"20", Key4520}, {"10", Key4510},
        {"16", Key4516}, {"23", Key4523}, {"43", Key4543},
    };
    return t;
}

const Table& user3() {
    static const Table t = {
        {"44", KeyU44},
        {"45", KeyU45},
    };
    return t;
}

} // namespace Calculator::StepTables
