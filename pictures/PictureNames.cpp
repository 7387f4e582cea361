/*
 * Prefixes the topic's picture line with its folder; nothing is checked.
 */
#include "pictures/PictureNames.h"

namespace trainer {

std::string topicPictureName(const tzadanie& topic)
{
    return "basa\\" + topic.picture;
}

}  // namespace trainer
