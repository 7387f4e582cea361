#pragma once

#include "content/EncodedItems.h"
#include "content/ItemPart.h"
#include "content/ItemTextStore.h"
#include "content/LineReceiver.h"
#include "content/TaskFile.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace trainer {

// The topics a read for the program gives (ReadDetail::TopicsOnly): names
// and pictures decoded, the items of every topic kept encoded, all in one
// store, until the topic is first asked for them. A BlockOutput.
class ProgramTopics {
public:
    static constexpr bool kKeepsCutText = false;
    void openTopic();
    void setName(std::string_view raw, TextDecoding decoding, std::size_t line);
    void setPicture(std::string_view raw, TextDecoding decoding, std::size_t line);
    void addItem(ItemPart* question, ItemPart& answer, TextDecoding decoding, std::size_t line);
    void closeByEnd(bool pictureMissing, std::size_t line);
    TaskFile take(TaskFileEncoding encoding);

private:
    std::vector<tzadanie> topics_;
    // The items of the open topic, which it keeps.
    std::shared_ptr<EncodedItems> items_;
    // Made with the first topic.
    std::shared_ptr<ItemTextStore> store_;
};

}  // namespace trainer
