#pragma once

#include "content/Records.h"
#include "content/TaskDocument.h"

#include <vector>

namespace trainer {

// The topics of a document as the drawing rules take them: names and whole
// texts, in order, nothing asked yet.
std::vector<tzadanie> drawableTopics(const std::vector<DocumentTopic>& topics);

}  // namespace trainer
