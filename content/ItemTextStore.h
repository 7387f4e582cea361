#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace trainer {

// Keeps the encoded items of one read of a task file, in blocks that never
// move: what was stored stays where it is while more is added, and is freed
// with the store. The first block is small, so that a small quiz takes
// little, and each next one twice the last up to 2 MiB; a block of 2 MiB
// (or a whole number of them, for an item larger than that) is aligned and
// asked of the system as huge pages where it has them, so that the items of
// a large quiz are not written into thousands of new small pages one fault
// at a time.
class ItemTextStore {
public:
    ItemTextStore() = default;
    ItemTextStore(const ItemTextStore&) = delete;
    ItemTextStore& operator=(const ItemTextStore&) = delete;

    // Stores `question`, "-", `answer` and "\n" together and returns where
    // they are now.
    std::string_view store(std::string_view question, std::string_view answer);

private:
    // Frees a block as it was allocated.
    struct BlockRelease {
        std::size_t size = 0;
        bool mapped = false;
        void operator()(char* bytes) const;
    };
    struct Block {
        std::unique_ptr<char, BlockRelease> bytes;
        std::size_t used = 0;
    };

    // Adds a block of at least `bytes`.
    void addBlock(std::size_t bytes);

    std::vector<Block> blocks_;
};

}  // namespace trainer
