/*
 * Copies every topic's name, picture and items into a tzadanie in document order, with each item's
 * last field starting as false; no topics give an empty list.
 */
#include "exchange/DrawableTopics.h"

namespace trainer {

std::vector<tzadanie> drawableTopics(const std::vector<DocumentTopic>& topics)
{
    std::vector<tzadanie> drawable;
    drawable.reserve(topics.size());
    for (const DocumentTopic& topic : topics) {
        tmas items;
        items.reserve(topic.items.size());
        for (const DocumentItem& item : topic.items)
            items.push_back({item.question(), item.answer(), false});
        drawable.emplace_back(topic.name, topic.picture, std::move(items));
    }
    return drawable;
}

}  // namespace trainer
