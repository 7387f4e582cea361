/*
 * Draws from one engine whose state advances with each call, so equal seeds repeat the same
 * sequence.
 */
#include "quiz/ClockSeededRandom.h"

#include <chrono>

namespace trainer {

ClockSeededRandom::ClockSeededRandom()
    : ClockSeededRandom(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{
}

ClockSeededRandom::ClockSeededRandom(std::uint64_t seed) : engine_(seed) {}

int ClockSeededRandom::below(int m)
{
    // Both bounds are inclusive, so `m` must be at least 1.
    return std::uniform_int_distribution<int>(0, m - 1)(engine_);
}

}  // namespace trainer
