#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace trainer {

// Keeps the encoded items of one read of a task file in blocks that never
// move: what was stored stays where it is while more is added, and is freed
// with the store. Blocks start small, so that a small quiz takes little,
// and grow, so that a large one takes few of them.
class ItemTextStore {
public:
    ItemTextStore() = default;
    ItemTextStore(const ItemTextStore&) = delete;
    ItemTextStore& operator=(const ItemTextStore&) = delete;

    // Stores `question`, "-", `answer` and "\n" together and returns where
    // they are now.
    std::string_view store(std::string_view question, std::string_view answer);

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };

    std::vector<Block> blocks_;
};

}  // namespace trainer
