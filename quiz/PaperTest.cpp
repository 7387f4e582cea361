/*
 * Draws printed test variants that can be drawn again from their seeds. Each variant has one
 * generator made from its seed, and that generator feeds the question and answer draws of its
 * topics in turn. The items of a topic are worked on as a copy, so the used marks set here never
 * reach the caller's topics.
 */
#include "quiz/PaperTest.h"

#include "quiz/ClockSeededRandom.h"

#include <algorithm>

namespace trainer {

std::vector<std::size_t> itemsOnPaper(const tmas& items)
{
    std::vector<std::size_t> onPaper;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (canOfferAnswers(items, i, WrongAnswers::OtherTexts))
            onPaper.push_back(i);
    return onPaper;
}

PaperVariant drawPaperVariant(const std::vector<tzadanie>& topics, const std::vector<PaperTopicChoice>& choices,
                              std::uint64_t seed)
{
    ClockSeededRandom random(seed);
    PaperVariant variant;
    variant.seed = seed;
    for (const PaperTopicChoice& choice : choices) {
        // An index past the topics is passed over before any random draw; the variant then has
        // fewer questions.
        if (choice.topic >= topics.size())
            continue;
        tmas items = topics[choice.topic].items();
        // Only the items on paper may be drawn as questions; every item may
        // still give a wrong answer.
        for (tvopros& item : items)
            item.used = true;
        const std::vector<std::size_t> onPaper = itemsOnPaper(items);
        for (const std::size_t i : onPaper)
            items[i].used = false;
        // The cap keeps drawUnusedItem from looping without end once every item is used: 10 asked
        // with 7 on paper draws 7.
        const std::size_t count = std::min(choice.count, onPaper.size());
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t item = drawUnusedItem(items, random);
            variant.questions.push_back(
                {choice.topic, item, drawAnswers(items, item, WrongAnswers::OtherTexts, random)});
        }
    }
    return variant;
}

std::vector<std::uint64_t> paperVariantSeeds(std::uint64_t seed, std::size_t count)
{
    std::vector<std::uint64_t> seeds;
    for (std::size_t i = 0; i < count; ++i)
        seeds.push_back(seed + i);
    return seeds;
}

}  // namespace trainer
