#pragma once

#include "content/ItemPart.h"
#include "content/ItemTextStore.h"
#include "content/LineReceiver.h"
#include "content/TaskFileReader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// Builds the topics of a task file, and for authors where each stands and
// what was mended or cut, from its lines. A block is a name line, a
// picture line, item lines and a line that is exactly "#". Item lines
// split at the first "-"; without one, the whole line is the answer.
// Empty lines after the last block start no topic; empty lines before
// text are the first lines of its block. A text that ends inside a block
// closes it; a missing picture line is empty. Read for the program
// (ReadDetail::TopicsOnly), each topic keeps its items encoded.
class BlockGrammar final : public LineReceiver {
public:
    explicit BlockGrammar(ReadDetail detail);

    void addToLine(std::string_view bytes, TextDecoding decoding, bool whole) override;
    void endLine(std::string_view ahead, TextDecoding decoding) override;
    void endText(TaskFileEncoding encoding) override;
    void restart() override;

    // What was built, once the text has ended; empties the grammar.
    TaskFile take();

    // Once the text has ended: true when its last line closed a block, so
    // that lines after it would have started a new one.
    bool endedBetweenBlocks() const { return endedBetweenBlocks_; }

private:
    enum class Expecting { Name, Picture, Item };

    void startLine();
    void openBlock();
    void completeLine(std::size_t line);
    void reserveItems();
    std::string decodeLine(std::size_t line);
    void addToItem(std::string_view piece, bool whole);
    void addItem(std::size_t line);
    void addNote(ReadNote::Kind kind, std::size_t line, std::string text = {});

    ReadDetail detail_;
    bool forAuthors_;
    TextDecoding decoding_ = TextDecoding::Ascii;
    TaskFile file_;

    Expecting expecting_ = Expecting::Name;
    bool blockOpen_ = false;
    std::size_t pendingEmptyLines_ = 0;
    bool endedBetweenBlocks_ = false;

    // The bytes after the line end being handled, during endLine only.
    std::string_view ahead_;

    // The line being read.
    std::size_t lineNumber_ = 0;  // 1-based; lines started so far
    bool inLine_ = false;
    std::size_t lineLength_ = 0;
    std::string_view raw_;  // a name or picture line, as read: in the bytes added or in rawCopy_
    std::string rawCopy_;
    bool dashSeen_ = false;
    ItemPart beforeDash_;
    ItemPart afterDash_;
    std::vector<std::size_t> offsets_;

    // Where the topics read for the program keep their items, all of them
    // in one store.
    std::shared_ptr<ItemTextStore> itemTexts_;
};

}  // namespace trainer
