#pragma once

#include "content/BlockOutput.h"
#include "content/EncodedItems.h"
#include "content/ItemTextStore.h"

#include <memory>
#include <vector>

namespace trainer {

// The topics a read for the program gives (ReadDetail::TopicsOnly): names
// and pictures decoded, the items of every topic kept encoded, all in one
// store, until the topic is first asked for them.
class ProgramTopics final : public BlockOutput {
public:
    bool keepsCutText() const override { return false; }
    void openTopic() override;
    void setName(std::string_view raw, TextDecoding decoding, std::size_t line) override;
    void setPicture(std::string_view raw, TextDecoding decoding, std::size_t line) override;
    void addItem(ItemPart* question, ItemPart& answer, TextDecoding decoding, std::size_t line) override;
    void closeByEnd(bool pictureMissing, std::size_t line) override;
    TaskFile take(TaskFileEncoding encoding) override;

private:
    std::vector<tzadanie> topics_;
    std::vector<EncodedItems> items_;  // parallel to topics_
    std::shared_ptr<ItemTextStore> store_ = std::make_shared<ItemTextStore>();
};

}  // namespace trainer
