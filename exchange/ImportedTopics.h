#pragma once

#include "content/TaskDocument.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace trainer {

// Topics read from another program's file, ready to go into a quiz.
struct ImportedTopics {
    std::vector<DocumentTopic> topics;  // every one with items, no picture
    // The texts a task file cannot hold, each left out with where it was
    // and why, in Russian: "тема «A», строка 4: в вопросе не может быть «-»…".
    std::vector<std::string> leftOut;
    // What else the import did not take, in Russian ("картинок и звуков
    // не перенесено: 3").
    std::vector<std::string> notes;

    std::size_t itemCount() const;
};

// A file that cannot be imported at all; what() says why, in Russian.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gathers imported items into topics by name, in the order each name first
// comes, and leaves out (and records) every text a task file cannot hold:
// the rules are content's refusedQuestion and refusedText.
class ImportCollector {
public:
    // An item of topic `topic`; `where` names its place in the file for the
    // record of what was left out ("строка 4").
    void add(const std::string& topic, const std::string& question, const std::string& answer,
             const std::string& where);
    void note(std::string text);
    ImportedTopics take();

private:
    ImportedTopics imported_;
    std::map<std::string, std::size_t> topicIndex_;
};

}  // namespace trainer
