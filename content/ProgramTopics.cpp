/*
 * Collects the topics of one read: openTopic() starts a topic, later calls fill the last one
 * opened, and take() hands them over. Names and pictures are decoded at once, while items stay
 * encoded in the shared store.
 */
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
    if (!store_)
        store_ = std::make_shared<ItemTextStore>();
    items_ = std::make_shared<EncodedItems>(store_);
    // The topic and items_ share one object, so items added later reach the topic already in the
    // list.
    topics_.emplace_back().keepEncoded(items_);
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
    items_->add(question ? question->kept() : std::string_view(), answer.kept());
}

void ProgramTopics::closeByEnd(bool, std::size_t) {}

TaskFile ProgramTopics::take(TaskFileEncoding encoding)
{
    // One flag covers the items of all topics; without a store no topic was opened.
    if (store_)
        store_->setWindows1251(encoding == TaskFileEncoding::Windows1251);
    items_.reset();
    store_.reset();
    TaskFile file;
    file.topics = std::move(topics_);
    file.encoding = encoding;
    return file;
}

}  // namespace trainer
