#include "content/ItemTextStore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trainer {
namespace {

// What the store promises: every item stored stays where it was stored,
// whole, while more are added, through items far larger than the rest and
// across several megabytes of them.
TEST(ItemTextStore, storedItemsStayWholeWhereTheyAreWhileMoreAreAdded)
{
    ItemTextStore store;
    std::vector<std::pair<std::string_view, std::string>> stored;
    std::size_t total = 0;
    for (std::size_t i = 0; total < 5 * 1024 * 1024; ++i) {
        const std::string question = i % 5 == 0 ? std::string() : std::to_string(i);
        const std::size_t answerBytes = i % 1000 == 999 ? 3 * 1024 * 1024 / (1 + i / 1000) : i % 41;
        const std::string answer(answerBytes, static_cast<char>('a' + i % 26));
        const std::string_view item = store.store(question, answer);
        stored.emplace_back(item, question + "-" + answer + "\n");
        total += item.size();
    }
    for (const auto& [item, expected] : stored)
        ASSERT_EQ(item, expected);
}

}  // namespace
}  // namespace trainer
