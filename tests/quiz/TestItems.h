#pragma once

#include "content/Records.h"

#include <string>

namespace trainer {

// `count` items "q0"/"a0", "q1"/"a1", ..., none of them used.
inline tmas makeItems(int count)
{
    tmas items;
    for (int i = 0; i < count; ++i)
        items.push_back({"q" + std::to_string(i), "a" + std::to_string(i), false});
    return items;
}

inline tzadanie makeTopic(const std::string& name, int itemCount)
{
    return {name, name + ".bmp", makeItems(itemCount)};
}

}  // namespace trainer
