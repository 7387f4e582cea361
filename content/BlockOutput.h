#pragma once

#include "content/ItemPart.h"
#include "content/LineReceiver.h"
#include "content/TaskFile.h"

#include <cstddef>
#include <string_view>

namespace trainer {

// What a read of a task file makes of the blocks BlockGrammar finds: one
// kind for each ReadDetail. Calls come in the order of the text; each
// line number is 1-based.
class BlockOutput {
public:
    virtual ~BlockOutput() = default;

    // Whether item parts are to keep what is cut off them (ItemPart::add).
    virtual bool keepsCutText() const = 0;

    // A block opens: a topic starts.
    virtual void openTopic() = 0;
    // The open topic's name and picture lines, as read.
    virtual void setName(std::string_view raw, TextDecoding decoding, std::size_t line) = 0;
    virtual void setPicture(std::string_view raw, TextDecoding decoding, std::size_t line) = 0;
    // An item line of the open topic, split at its first "-": `question`
    // is null for a line without one.
    virtual void addItem(ItemPart* question, ItemPart& answer, TextDecoding decoding, std::size_t line) = 0;
    // The text ended on line `line` inside the open topic's block, before
    // its picture line when `pictureMissing`.
    virtual void closeByEnd(bool pictureMissing, std::size_t line) = 0;

    // Everything made, once the text has ended as `encoding`; empties the
    // output.
    virtual TaskFile take(TaskFileEncoding encoding) = 0;
};

}  // namespace trainer
