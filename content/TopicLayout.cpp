/*
 * Records where each topic's parts stand and ignores their texts; openTopic must come first, since
 * the setters write to the last entry.
 */
#include "content/TopicLayout.h"

#include <utility>

namespace trainer {

void TopicLayout::openTopic()
{
    file_.lines.emplace_back();
}

void TopicLayout::setName(std::string_view, TextDecoding, std::size_t line)
{
    file_.lines.back().name = line;
}

void TopicLayout::setPicture(std::string_view, TextDecoding, std::size_t line)
{
    file_.lines.back().picture = line;
}

void TopicLayout::addItem(ItemPart*, ItemPart&, TextDecoding, std::size_t line)
{
    file_.lines.back().items.push_back(line);
}

void TopicLayout::closeByEnd(bool pictureMissing, std::size_t line)
{
    // A topic without a picture line gets the line passed in here instead of 0.
    if (pictureMissing)
        file_.lines.back().picture = line;
    file_.notes.push_back({ReadNote::Kind::BlockClosedByEnd, line, {}});
}

TaskFile TopicLayout::take(TaskFileEncoding encoding)
{
    file_.encoding = encoding;
    // Leaves an empty TaskFile behind for further use.
    return std::exchange(file_, {});
}

}  // namespace trainer
