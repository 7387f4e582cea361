#include "pictures/PictureNames.h"

namespace trainer {

std::string topicPictureName(const tzadanie& topic)
{
    return "basa\\" + topic.picture;
}

const char* feedbackPictureName(FeedbackPicture picture)
{
    switch (picture) {
    case FeedbackPicture::Start:
        return "basa/уд.bmp";
    case FeedbackPicture::Right:
        return "basa\\x.bmp";
    case FeedbackPicture::Wrong:
        return "basa\\p.bmp";
    case FeedbackPicture::None:
        break;
    }
    return nullptr;
}

}  // namespace trainer
