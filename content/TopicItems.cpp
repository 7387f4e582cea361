/*
 * Decodes a topic's items on first request and stores them in the topic, so later calls find them
 * ready.
 */
#include "content/TopicItems.h"

#include <iterator>
#include <utility>

namespace trainer {

const tmas& decodedItems(tzadanie& topic)
{
    if (!topic.encoded.empty()) {
        tmas decoded = topic.encoded.decode();
        if (topic.items.empty())
            topic.items = std::move(decoded);
        else
            topic.items.insert(topic.items.end(), std::make_move_iterator(decoded.begin()),
                               std::make_move_iterator(decoded.end()));
        // Without this, the next call would decode and append the same items a second time.
        topic.encoded = {};
    }
    return topic.items;
}

void decodeAllItems(std::vector<tzadanie>& topics)
{
    for (tzadanie& topic : topics)
        decodedItems(topic);
}

}  // namespace trainer
