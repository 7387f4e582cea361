#pragma once

namespace trainer {

// The program's one source of random numbers.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A uniformly distributed integer in 0..m-1. Expects m > 0.
    virtual int below(int m) = 0;
};

}  // namespace trainer
