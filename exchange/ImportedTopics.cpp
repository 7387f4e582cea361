/*
 * Sorts incoming items into topics and lists the refused ones. add is called per item, and take at
 * the end hands everything over and leaves the collector empty.
 */
#include "exchange/ImportedTopics.h"

#include <utility>

namespace trainer {

std::size_t ImportedTopics::itemCount() const
{
    std::size_t count = 0;
    for (const DocumentTopic& topic : topics)
        count += topic.items.size();
    return count;
}

void ImportCollector::add(const std::string& topic, const std::string& question, const std::string& answer,
                          const std::string& where)
{
    auto reason = refusedText(topic);
    // `what` changes with each check, so it names the text that failed first. A refused item
    // returns before its topic is made, so no topic stays empty.
    const char* what = "в названии темы";
    if (!reason) {
        reason = refusedQuestion(question);
        what = "в вопросе";
    }
    if (!reason) {
        reason = refusedText(answer);
        what = "в ответе";
    }
    if (reason) {
        imported_.leftOut.push_back("тема «" + topic + "», " + where + " (" + what + "): " + *reason);
        return;
    }
    // The current topic count is the index a new topic will get, so it is stored before the
    // append.
    auto [place, added] = topicIndex_.try_emplace(topic, imported_.topics.size());
    if (added) {
        DocumentTopic& made = imported_.topics.emplace_back();
        made.name = topic;
    }
    imported_.topics[place->second].items.emplace_back(question, answer);
}

void ImportCollector::note(std::string text)
{
    imported_.notes.push_back(std::move(text));
}

ImportedTopics ImportCollector::take()
{
    topicIndex_.clear();
    return std::exchange(imported_, {});
}

}  // namespace trainer
