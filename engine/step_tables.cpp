#include "engine/step_tables.h"

// One include per module of handlers.

namespace Calculator::StepTables {

const Table& oneField() {
    static const Table t = {
    };
    return t;
}

const Table& f2() {
    static const Table t = {
    };
    return t;
}

const Table& g2() {
    static const Table t = {
    };
    return t;
}

const Table& sto2() {
    static const Table t = {
    };
    return t;
}

const Table& rcl2() {
    static const Table t = {
    };
    return t;
}

const Table& f3() {
    static const Table t = {
    };
    return t;
}

const Table& g3() {
    static const Table t = {
    };
    return t;
}

const Table& sto3() {
    static const Table t = {
    };
    return t;
}

const Table& rcl3() {
    static const Table t = {
    };
    return t;
}

const Table& user3() {
    static const Table t = {
    };
    return t;
}

} // namespace Calculator::StepTables
