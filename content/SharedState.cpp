/*
 * Keeps the run's attempt data: reserveResultSlot opens the slot that writeResult then fills, and
 * loadCurrent refills the working items independently of both.
 */
#include "content/SharedState.h"

#include <utility>

namespace trainer {

void SharedState::reset()
{
    results.clear();
    resultCount = 0;
    mode = Mode::Training;
}

std::size_t SharedState::reserveResultSlot()
{
    ++resultCount;
    // Slot 0 takes one element too: the first attempt makes resultCount 1 and the size 2.
    results.resize(resultCount + 1);
    results[resultCount] = trez{};
    return resultCount;
}

void SharedState::loadCurrent(std::size_t topicIndex)
{
    current = topics.at(topicIndex).items();
    for (tvopros& item : current)
        item.used = false;
    itemCount = current.size();
}

void SharedState::writeResult(trez result)
{
    // With no slot reserved since reset(), results is empty and at() throws std::out_of_range.
    results.at(resultCount) = std::move(result);
}

}  // namespace trainer
