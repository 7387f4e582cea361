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
// Expects canDraw(items). The quiz window asks this.
DrawnQuestion Zadanie(tmas& items, RandomSource& random);

// Draws an item of `items` that has not been asked yet, throwing away the
// draws that hit an asked one, and marks it used. Expects one unused item.
std::size_t drawUnusedItem(tmas& items, RandomSource& random);

// Which items may give the four wrong answers of a question.
enum class WrongAnswers {
    // Any four other items of the topic: two items with the same answer
    // text are different items, so a text may stand twice (the quiz window).
    OtherItems,
    // Four other items whose answers are not blank and differ from the
    // right answer and from one another, so that the five texts are five
    // different answers (a test on paper, an export for another system).
    OtherTexts,
};

// True when item `question` of `items` can be offered with four wrong
// answers under `rule`: for OtherTexts, its own answer is not blank and
// the others hold four more different answers that are not blank.
bool canOfferAnswers(const tmas& items, std::size_t question, WrongAnswers rule);

// The question of item `question` with its five answers: the item's own
// answer and those of four other items chosen under `rule`, drawn one after
// another with the draws that hit an item not to be chosen thrown away,
// then the right answer's position, 0..3, swapped in. Marks nothing used.
// Expects canOfferAnswers(items, question, rule).
DrawnQuestion drawAnswers(const tmas& items, std::size_t question, WrongAnswers rule, RandomSource& random);

}  // namespace trainer
