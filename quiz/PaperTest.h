#pragma once

#include "content/Records.h"
#include "quiz/Zadanie.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trainer {

// Drawing a test on paper: variants of questions from chosen topics, each
// question with five different answers (WrongAnswers::OtherTexts), drawn
// by the quiz's own rules from a seed, so that a seed gives its variant
// again.

// A topic of the test and how many of its questions each variant asks.
struct PaperTopicChoice {
    std::size_t topic = 0;  // index into the quiz's topics
    std::size_t count = 0;  // at most the topic's questions on paper
};

struct PaperQuestion {
    std::size_t topic = 0;  // index into the quiz's topics
    std::size_t item = 0;   // index into the topic's items
    DrawnQuestion drawn;
};

// One variant: its seed and its questions in the order printed, numbered
// from 1; the topics follow one another in the order chosen, and each
// topic's questions come in an order of their own.
struct PaperVariant {
    std::uint64_t seed = 0;
    std::vector<PaperQuestion> questions;
};

// The items of `items` that can be put on paper: those canOfferAnswers
// under WrongAnswers::OtherTexts, in topic order.
std::vector<std::size_t> itemsOnPaper(const tmas& items);

// The variant of `seed`: for each choice, `count` items of its topic
// (fewer when the topic has fewer on paper), each drawn as the quiz
// window draws a question and given its answers by drawAnswers.
PaperVariant drawPaperVariant(const std::vector<tzadanie>& topics, const std::vector<PaperTopicChoice>& choices,
                              std::uint64_t seed);

// The seeds of `count` variants of a test whose first variant has `seed`:
// one after another, so the seed printed on each variant prints it again.
std::vector<std::uint64_t> paperVariantSeeds(std::uint64_t seed, std::size_t count);

// The fewest and most variants a test may have.
inline constexpr std::size_t kFewestPaperVariants = 1;
inline constexpr std::size_t kMostPaperVariants = 30;

// The letters of the five answers, А to Д (UTF-8).
inline constexpr const char* kAnswerLetters[kAnswerCount] = {"А", "Б", "В", "Г", "Д"};

}  // namespace trainer
