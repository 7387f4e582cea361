/*
 * Looks a picture up by walking kFeedbackPictures; one without a row there yields nullptr.
 */
#include "pictures/FeedbackPictures.h"

namespace trainer {

const FeedbackPictureFacts* feedbackPictureFacts(FeedbackPicture picture)
{
    for (const FeedbackPictureFacts& facts : kFeedbackPictures)
        if (facts.picture == picture)
            return &facts;
    return nullptr;
}

}  // namespace trainer
