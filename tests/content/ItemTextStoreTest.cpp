#include "content/ItemTextStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trainer {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// Items of many lengths, 5 MiB in all: past the small blocks and into two
// blocks of 2 MiB. Whatever was stored stays where it is, whole, while more
// is stored; each block of 2 MiB starts on a 2 MiB boundary, so that it can
// be backed by huge pages.
TEST(ItemTextStore, itemsStayPutAndLargeBlocksStartOnHugePages)
{
    ItemTextStore store;
    std::vector<std::pair<std::string_view, std::string>> stored;
    std::vector<const char*> blockStarts;
    std::vector<std::size_t> blockBytes;
    const char* lastEnd = nullptr;
    std::size_t total = 0;
    constexpr std::size_t kLongestItem = 64;
    for (std::size_t i = 0; total < 5 * 1024 * 1024; ++i) {
        const std::string question = i % 5 == 0 ? std::string() : std::to_string(i);
        const std::string answer(i % 41, static_cast<char>('a' + i % 26));
        const std::string_view item = store.store(question, answer);
        if (item.data() != lastEnd) {
            blockStarts.push_back(item.data());
            blockBytes.push_back(0);
        }
        blockBytes.back() += item.size();
        lastEnd = item.data() + item.size();
        stored.emplace_back(item, question + "-" + answer + "\n");
        total += item.size();
    }

    for (const auto& [item, expected] : stored)
        ASSERT_EQ(item, expected);
    // 4 KiB, doubling to 1 MiB: nine small blocks, then blocks of 2 MiB.
    ASSERT_GE(blockStarts.size(), 11u);
    for (std::size_t block = 9; block < blockStarts.size(); ++block) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blockStarts[block]) % kHugePage, 0u) << "block " << block;
        // Every block but the last is full up to an item's length; the
        // items here are shorter than kLongestItem.
        if (block + 1 < blockStarts.size())
            EXPECT_GT(blockBytes[block], kHugePage - kLongestItem) << "block " << block;
    }
}

// An item larger than the next block gets a block of its own, of whole
// huge pages when it is that large, with room for its last byte.
TEST(ItemTextStore, itemLargerThanABlockIsKeptWhole)
{
    for (const std::size_t itemBytes : {kHugePage - 1, kHugePage, kHugePage + 1, 3 * kHugePage + 1}) {
        SCOPED_TRACE(itemBytes);
        ItemTextStore store;
        const std::string_view small = store.store("q", "a");
        const std::string large(itemBytes - 2, 'x');
        const std::string_view kept = store.store("", large);
        EXPECT_EQ(small, "q-a\n");
        EXPECT_EQ(kept, "-" + large + "\n");
        EXPECT_EQ(store.store("r", "b"), "r-b\n");
    }
}

}  // namespace
}  // namespace trainer
