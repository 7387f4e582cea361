#pragma once

#include "quiz/RandomSource.h"

#include <cstdint>
#include <random>

namespace trainer {

// A Mersenne Twister seeded once, from the clock unless a seed is given.
class ClockSeededRandom : public RandomSource {
public:
    ClockSeededRandom();
    explicit ClockSeededRandom(std::uint64_t seed);

    // Uniform without modulo bias.
    int below(int m) override;

private:
    std::mt19937_64 engine_;
};

}  // namespace trainer
