#pragma once

#include "content/ItemPart.h"
#include "content/LineReceiver.h"
#include "content/TaskFile.h"

#include <concepts>
#include <cstddef>
#include <string_view>

namespace trainer {

// What a read of a task file makes of the blocks BlockGrammar finds: one
// kind for each ReadDetail (ProgramTopics, AuthorTopics). Calls come in the
// order of the text; each line number is 1-based.
// - kKeepsCutText: whether item parts are to keep what is cut off them
//   (ItemPart::add);
// - openTopic(): a block opens, a topic starts;
// - setName(raw, decoding, line), setPicture(...): the open topic's name
//   and picture lines, as read;
// - addItem(question, answer, decoding, line): an item line of the open
//   topic, split at its first "-"; `question` is null for a line without
//   one;
// - closeByEnd(pictureMissing, line): the text ended on `line` inside the
//   open topic's block, before its picture line when `pictureMissing`;
// - take(encoding): everything made, once the text has ended as
//   `encoding`; empties the output.
template <class T>
concept BlockOutput = requires(T output, std::string_view raw, TextDecoding decoding, std::size_t line,
                               ItemPart* question, ItemPart& answer, bool pictureMissing, TaskFileEncoding encoding) {
    { T::kKeepsCutText } -> std::convertible_to<bool>;
    output.openTopic();
    output.setName(raw, decoding, line);
    output.setPicture(raw, decoding, line);
    output.addItem(question, answer, decoding, line);
    output.closeByEnd(pictureMissing, line);
    { output.take(encoding) } -> std::same_as<TaskFile>;
};

}  // namespace trainer
