#pragma once

#include "quiz/RandomSource.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>

namespace trainer {

// A RandomSource that hands out a script of numbers, one per call, and
// checks the bound each call is made with. A call beyond the end of the
// script, or with another bound than scripted, fails the running test; a
// call beyond the end also throws, so a drawing loop cannot spin forever.
class ScriptedRandom : public RandomSource {
public:
    // Appends draws that are expected to be asked with bound `m`.
    void expect(int m, std::initializer_list<int> values)
    {
        for (int value : values)
            script_.push_back({m, value});
    }

    int below(int m) override
    {
        if (script_.empty()) {
            ADD_FAILURE() << "draw " << calls_ << " (below " << m << ") is beyond the script";
            throw std::logic_error("random script exhausted");
        }
        const Draw next = script_.front();
        script_.pop_front();
        EXPECT_EQ(m, next.m) << "bound of draw " << calls_;
        ++calls_;
        if (next.value < 0 || next.value >= m) {
            ADD_FAILURE() << "scripted value " << next.value << " is not below " << m;
            throw std::logic_error("scripted value out of range");
        }
        return next.value;
    }

    std::size_t remaining() const { return script_.size(); }

private:
    struct Draw {
        int m;
        int value;
    };
    std::deque<Draw> script_;
    std::size_t calls_ = 0;
};

// Scripts one drawing from `itemCount` items with no rejected draws: the
// question is item `question`, the wrong answers are the four items after
// it (counting on from the start past the end), and the right answer goes
// to `position`.
inline void scriptQuestion(ScriptedRandom& random, int itemCount, int question, int position)
{
    random.expect(itemCount, {question});
    for (int k = 1; k <= 4; ++k)
        random.expect(itemCount, {(question + k) % itemCount});
    random.expect(4, {position});
}

}  // namespace trainer
