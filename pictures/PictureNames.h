#pragma once

#include "content/Records.h"

#include <string>

namespace trainer {

// The name the main window loads a topic's picture by: the topic's picture
// line inside the folder basa.
std::string topicPictureName(const tzadanie& topic);

}  // namespace trainer
