#pragma once

#include "content/Records.h"
#include "quiz/RandomSource.h"

#include <array>
#include <cstddef>
#include <string>

namespace trainer {

// Number of answers offered for every question.
inline constexpr int kAnswerCount = 5;

// The fewest items a topic needs to be played: the question's own item and
// one other item for each wrong answer.
inline constexpr std::size_t kMinimumItems = kAnswerCount;

// True when `items` are enough to draw questions from (kMinimumItems).
bool hasEnoughItems(const tmas& items);

// One drawn question with its five answers.
struct DrawnQuestion {
    int correctPos = 0;  // position of the right answer, 0..3 (never 4)
    std::string question;
    std::array<std::string, kAnswerCount> answers;
};

// True when `items` are enough to draw from and one of them has not been
// asked yet, so that Zadanie can draw.
bool canDraw(const tmas& items);

// Draws the next question: an unused item of `items`, marked used, with its
// answer and the answers of four other items, the right one at a random
// position 0..3. `random` is called in a fixed order: the question draws,
// then the wrong-answer draws (rejected ones included), then the position.
// Expects canDraw(items).
DrawnQuestion Zadanie(tmas& items, RandomSource& random);

}  // namespace trainer
