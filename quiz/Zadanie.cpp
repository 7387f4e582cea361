#include "quiz/Zadanie.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace trainer {

bool hasEnoughItems(const tmas& items)
{
    return items.size() >= kMinimumItems;
}

bool canDraw(const tmas& items)
{
    return hasEnoughItems(items)
           && std::any_of(items.begin(), items.end(), [](const tvopros& item) { return !item.used; });
}

DrawnQuestion Zadanie(tmas& items, RandomSource& random)
{
    const int n = static_cast<int>(items.size());
    std::vector<bool> free(items.size(), true);
    std::array<int, kAnswerCount> order{};

    int a = 0;
    do {
        a = random.below(n);
    } while (items[static_cast<std::size_t>(a)].used);
    items[static_cast<std::size_t>(a)].used = true;
    free[static_cast<std::size_t>(a)] = false;
    order[0] = a;

    for (int k = 1; k < kAnswerCount; ++k) {
        int x = 0;
        do {
            x = random.below(n);
        } while (!free[static_cast<std::size_t>(x)]);
        order[static_cast<std::size_t>(k)] = x;
        free[static_cast<std::size_t>(x)] = false;
    }

    DrawnQuestion drawn;
    drawn.correctPos = random.below(kAnswerCount - 1);
    std::swap(order[static_cast<std::size_t>(drawn.correctPos)], order[0]);
    drawn.question = items[static_cast<std::size_t>(order[static_cast<std::size_t>(drawn.correctPos)])].question;
    for (std::size_t j = 0; j < drawn.answers.size(); ++j)
        drawn.answers[j] = items[static_cast<std::size_t>(order[j])].answer;
    return drawn;
}

}  // namespace trainer
