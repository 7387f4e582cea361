#pragma once

#include "content/AuthorTopics.h"
#include "content/BlockOutput.h"
#include "content/BytePieces.h"
#include "content/ItemPart.h"
#include "content/LineReceiver.h"
#include "content/ProgramTopics.h"
#include "content/TaskFile.h"
#include "content/TopicLayout.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace trainer {

// Finds the blocks of a task file in its lines and hands them to an output
// of the read's kind (ProgramTopics, AuthorTopics, TopicLayout). A block
// is a name line, a picture line, item lines and a line that is exactly
// "#". Item lines
// split at the first "-"; without one, the whole line is the answer. Empty
// lines after the last block start no topic; empty lines before text are
// the first lines of its block. A text that ends inside a block closes it;
// a missing picture line is empty.
template <BlockOutput Output>
class BlockGrammar final : public LineReceiver {
public:
    void addToLine(std::string_view bytes, TextDecoding decoding, bool whole) override;
    void endLine(TextDecoding decoding) override;
    void endText(TaskFileEncoding encoding) override;
    void restart() override;

    // What was built, once the text has ended; empties the grammar.
    TaskFile take();

private:
    enum class Expecting { Name, Picture, Item };

    void startLine();
    void openBlock();
    void completeLine(std::size_t line);
    void addToItem(std::string_view piece, bool whole);

    Output output_;
    TextDecoding decoding_ = TextDecoding::Ascii;
    TaskFileEncoding encoding_ = TaskFileEncoding::Windows1251;

    Expecting expecting_ = Expecting::Name;
    bool blockOpen_ = false;
    std::size_t pendingEmptyLines_ = 0;

    // The line being read.
    std::size_t lineNumber_ = 0;  // 1-based; lines started so far
    bool inLine_ = false;
    std::size_t lineLength_ = 0;
    std::string_view raw_;  // a name or picture line, as read: in the bytes added or in rawCopy_
    std::string rawCopy_;
    bool dashSeen_ = false;
    ItemPart beforeDash_;
    ItemPart afterDash_;
};

extern template class BlockGrammar<ProgramTopics>;
extern template class BlockGrammar<AuthorTopics>;
extern template class BlockGrammar<TopicLayout>;

// Reads the text of `pieces` with the line source (TaskFileLines) into a
// grammar of the kind `detail` asks for, and gives what it built. The one
// place where the reader's two parts meet.
TaskFile readTopics(BytePieces& pieces, ReadDetail detail);

}  // namespace trainer
