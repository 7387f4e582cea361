/*
 * Draws questions and their answers by rejection: an index is drawn over the whole topic and
 * thrown away until an allowed one comes up. canDraw and canOfferAnswers have to hold before the
 * draws, because the loops end only when an allowed item is hit. Chance comes in only through
 * RandomSource.
 */
#include "quiz/Zadanie.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace trainer {
namespace {

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// For OtherTexts: marks as not to be chosen every item whose answer is
// blank or reads as `taken`.
void closeText(const tmas& items, std::string_view taken, std::vector<bool>& free)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].answer == taken || isBlank(items[i].answer))
            free[i] = false;
}

}  // namespace

bool hasEnoughItems(const tmas& items)
{
    return items.size() >= kMinimumItems;
}

bool canDraw(const tmas& items)
{
    return hasEnoughItems(items)
           && std::any_of(items.begin(), items.end(), [](const tvopros& item) { return !item.used; });
}

bool canOfferAnswers(const tmas& items, std::size_t question, WrongAnswers rule)
{
    if (question >= items.size() || !hasEnoughItems(items))
        return false;
    if (rule == WrongAnswers::OtherItems)
        return true;
    const std::string& right = items[question].answer;
    if (isBlank(right))
        return false;
    // The set counts equal texts once: beside the right answer "a", the others "b", "b", "c", "d"
    // and a blank leave three texts, fewer than the four needed, so the question is refused.
    std::set<std::string_view> others;
    for (const tvopros& item : items)
        if (item.answer != right && !isBlank(item.answer))
            others.insert(item.answer);
    return others.size() >= kAnswerCount - 1;
}

DrawnQuestion drawAnswers(const tmas& items, std::size_t question, WrongAnswers rule, RandomSource& random)
{
    const int n = static_cast<int>(items.size());
    std::vector<bool> free(items.size(), true);
    std::array<std::size_t, kAnswerCount> order{};
    free[question] = false;
    if (rule == WrongAnswers::OtherTexts)
        closeText(items, items[question].answer, free);
    // The right answer waits in slot 0 while the wrong ones fill 1 to 4; a single swap then places
    // it.
    order[0] = question;

    for (std::size_t k = 1; k < order.size(); ++k) {
        std::size_t x = 0;
        do {
            x = static_cast<std::size_t>(random.below(n));
        } while (!free[x]);
        order[k] = x;
        free[x] = false;
        // Closes the other items with the text just drawn as well, or the same text could be drawn
        // twice.
        if (rule == WrongAnswers::OtherTexts)
            closeText(items, items[x].answer, free);
    }

    DrawnQuestion drawn;
    // below(4) gives 0..3. With 2, the right item goes to slot 2 and the wrong one from there to
    // slot 0; with 0 the swap changes nothing.
    drawn.correctPos = random.below(kAnswerCount - 1);
    std::swap(order[static_cast<std::size_t>(drawn.correctPos)], order[0]);
    drawn.question = items[question].question;
    for (std::size_t j = 0; j < drawn.answers.size(); ++j)
        drawn.answers[j] = items[order[j]].answer;
    return drawn;
}

std::size_t drawUnusedItem(tmas& items, RandomSource& random)
{
    const int n = static_cast<int>(items.size());
    std::size_t a = 0;
    do {
        a = static_cast<std::size_t>(random.below(n));
    } while (items[a].used);
    items[a].used = true;
    return a;
}

DrawnQuestion Zadanie(tmas& items, RandomSource& random)
{
    const std::size_t a = drawUnusedItem(items, random);
    return drawAnswers(items, a, WrongAnswers::OtherItems, random);
}

}  // namespace trainer
