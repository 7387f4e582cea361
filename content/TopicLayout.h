#pragma once

#include "content/ItemPart.h"
#include "content/LineReceiver.h"
#include "content/TaskFile.h"

#include <cstddef>
#include <string_view>

namespace trainer {

// What a read of the layout gives (ReadDetail::LinesOnly): where each
// topic's lines stand, and the note that the text ended inside the last
// block; nothing is decoded. For a reader that takes the texts from the
// lines itself. A BlockOutput.
class TopicLayout {
public:
    static constexpr bool kKeepsCutText = false;
    void openTopic();
    void setName(std::string_view raw, TextDecoding decoding, std::size_t line);
    void setPicture(std::string_view raw, TextDecoding decoding, std::size_t line);
    void addItem(ItemPart* question, ItemPart& answer, TextDecoding decoding, std::size_t line);
    void closeByEnd(bool pictureMissing, std::size_t line);
    TaskFile take(TaskFileEncoding encoding);

private:
    TaskFile file_;
};

}  // namespace trainer
