#pragma once

#include "content/Item.h"
#include "content/ItemTextStore.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace trainer {

// The items of a topic as the task file holds them, not yet decoded: the
// question and answer of each already cut to kShortTextLength characters,
// in the file's encoding. A topic read for the program keeps its items so
// until it is first played, so that start-up does not make every item of
// a large quiz.
class EncodedItems {
public:
    // Items kept in `store`, which the items of other topics of the same
    // read share, in the store's encoding.
    explicit EncodedItems(std::shared_ptr<ItemTextStore> store);

    // Adds an item: `question` is empty for a line without a "-".
    void add(std::string_view question, std::string_view answer);

    // The items, decoded to UTF-8, in file order.
    tmas decode() const;

private:
    std::shared_ptr<ItemTextStore> store_;
    // The items in `store_`, each as "question-answer\n" (a question holds
    // no "-" and no text holds a line feed), in runs of items stored one
    // after another.
    std::vector<std::string_view> runs_;
    std::size_t count_ = 0;
};

}  // namespace trainer
