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
    eng_.seed(std::bit_cast<uint64_t>(s));
}

double RandomSource::next() {
    constexpr double kTwoPowMinus53 = 0x1.0p-53;
    ++draws_;
    return static_cast<double>(eng_() >> 11) * kTwoPowMinus53;
}

bool RandomSource::operator==(const RandomSource& other) const {
    // One seed and as many draws since give the same generator state.
    return std::bit_cast<uint64_t>(seed_) == std::bit_cast<uint64_t>(other.seed_) && draws_ == other.draws_;
}

void InitMemory() {
    theMemory = {};
}

} // namespace Calculator
