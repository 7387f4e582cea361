#pragma once

#include "content/Records.h"

namespace trainer {

// Every item of `topic`, in file order: the items still encoded are decoded
// and moved to `topic.items` first.
const tmas& decodedItems(tzadanie& topic);

// Decodes every topic's items.
void decodeAllItems(std::vector<tzadanie>& topics);

}  // namespace trainer
