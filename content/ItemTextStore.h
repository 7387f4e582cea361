#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace trainer {

// Keeps the encoded items of one read of a task file, in the file's
// encoding, in blocks that never move: what was stored stays where it is while more is added, and is freed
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

    // Whether the items are Windows-1251; otherwise they are UTF-8, as
    // they are until told.
    bool windows1251() const { return windows1251_; }
    void setWindows1251(bool windows1251) { windows1251_ = windows1251; }

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };

    std::vector<Block> blocks_;
    bool windows1251_ = false;
};

}  // namespace trainer
