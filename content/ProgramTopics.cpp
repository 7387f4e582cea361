#include "content/ProgramTopics.h"

#include "content/TextCodec.h"

#include <string>
#include <utility>

namespace trainer {
namespace {

std::string decoded(std::string_view raw, TextDecoding decoding)
{
    return decoding == TextDecoding::Windows1251 ? text::decodeWindows1251(raw) : std::string(raw);
}

}  // namespace

void ProgramTopics::openTopic()
{
    topics_.emplace_back();
    items_.emplace_back(store_);
}

void ProgramTopics::setName(std::string_view raw, TextDecoding decoding, std::size_t)
{
    topics_.back().name = decoded(raw, decoding);
}

void ProgramTopics::setPicture(std::string_view raw, TextDecoding decoding, std::size_t)
{
    topics_.back().picture = decoded(raw, decoding);
}

void ProgramTopics::addItem(ItemPart* question, ItemPart& answer, TextDecoding, std::size_t)
{
    items_.back().add(question ? question->kept() : std::string_view(), answer.kept());
}

void ProgramTopics::closeByEnd(bool, std::size_t) {}

TaskFile ProgramTopics::take(TaskFileEncoding encoding)
{
    for (std::size_t i = 0; i < topics_.size(); ++i) {
        if (items_[i].empty())
            continue;
        items_[i].setWindows1251(encoding == TaskFileEncoding::Windows1251);
        topics_[i].keepEncoded(std::make_shared<const EncodedItems>(std::move(items_[i])));
    }
    items_.clear();
    TaskFile file;
    file.topics = std::move(topics_);
    file.encoding = encoding;
    return file;
}

}  // namespace trainer
