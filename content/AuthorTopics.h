#pragma once

#include "content/BlockOutput.h"

#include <cstddef>
#include <string>
#include <vector>

namespace trainer {

// What a read for authors gives (ReadDetail::ForAuthors): the topics with
// their items decoded, where each line of them stands, and a note of
// everything mended or cut, in file order.
class AuthorTopics final : public BlockOutput {
public:
    bool keepsCutText() const override { return true; }
    void openTopic() override;
    void setName(std::string_view raw, TextDecoding decoding, std::size_t line) override;
    void setPicture(std::string_view raw, TextDecoding decoding, std::size_t line) override;
    void addItem(ItemPart* question, ItemPart& answer, TextDecoding decoding, std::size_t line) override;
    void closeByEnd(bool pictureMissing, std::size_t line) override;
    TaskFile take(TaskFileEncoding encoding) override;

private:
    // A name or picture line, decoded; an undecodable byte in it is noted.
    std::string decodeLine(std::string_view raw, TextDecoding decoding, std::size_t line);
    void addNote(ReadNote::Kind kind, std::size_t line, std::string text = {});

    TaskFile file_;
    std::vector<std::size_t> offsets_;
};

}  // namespace trainer
