/*
 * Restarts the calculator's memory in place and draws its random numbers, a sequence fixed wholly
 * by the bits of the seed.
 */
#include "ground/state.h"

#include <bit>
#include <ostream>

namespace Calculator {

std::ostream& operator<<(std::ostream& os, const TypeTag& t) {
    return os << t.view();
}

void PrintTo(const ProgramLine& line, std::ostream* os) {
    *os << '"' << line.str() << '"';
}

void RandomSource::setSeed(double s) {
    if (s == 0.0) s = 0.0; // −0 and +0 are one seed
    seed_ = s;
    draws_ = 0;
    // Seeding from the bit pattern keeps fractions apart; converted to integers, 0.25 and 0.5
    // would both seed 0.
    eng_.seed(std::bit_cast<uint64_t>(s));
}

double RandomSource::next() {
    constexpr double kTwoPowMinus53 = 0x1.0p-53;
    ++draws_;
    // The shift leaves 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53,
    // never 1.
    return static_cast<double>(eng_() >> 11) * kTwoPowMinus53;
}

bool RandomSource::operator==(const RandomSource& other) const {
    // One seed and as many draws since give the same generator state.
    return std::bit_cast<uint64_t>(seed_) == std::bit_cast<uint64_t>(other.seed_) && draws_ == other.draws_;
}

void InitMemory() {
    bEdit = false;
    bLift = true;
    bUser = false;
    editNum.clear();
    parVal.clear();
    prgLine = 0;
    for (auto& v : Stk)
        v = Real(0.0);
    for (auto& v : Regs)
        v = Real(0.0);
    IdxReg = Real(0.0);
    bFlag.fill(false);
    // Each clear() also drops the line's decoded step and raises the write count.
    for (auto& line : PrgLst)
        line.clear();
    prgLine = 0;
    GsbRtn.clear();
    randNum.setSeed(0.0);
    Matrix.clear();
    resultMtx = "A";
}

} // namespace Calculator
