#pragma once

#include "content/ItemPart.h"
#include "content/LineReceiver.h"
#include "content/TaskFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// What a read for authors gives (ReadDetail::ForAuthors): the topics with
// their items decoded, where each line of them stands, and a note of
// everything mended or cut, in file order. A BlockOutput.
class AuthorTopics {
public:
    static constexpr bool kKeepsCutText = true;
    void openTopic();
    void setName(std::string_view raw, TextDecoding decoding, std::size_t line);
    void setPicture(std::string_view raw, TextDecoding decoding, std::size_t line);
    void addItem(ItemPart* question, ItemPart& answer, TextDecoding decoding, std::size_t line);
    void closeByEnd(bool pictureMissing, std::size_t line);
    TaskFile take(TaskFileEncoding encoding);

private:
    // A name or picture line, decoded; an undecodable byte in it is noted.
    std::string decodeLine(std::string_view raw, TextDecoding decoding, std::size_t line);
    void addNote(ReadNote::Kind kind, std::size_t line, std::string text = {});

    TaskFile file_;
    std::vector<std::size_t> offsets_;
};

}  // namespace trainer
