/*
 * Turns the lines of a task file into calls on an output type chosen at compile time. Bytes arrive
 * through addToLine, endLine closes a line, and completeLine sends it on by what expecting_ says
 * comes next: name, picture, then items until a "#" line. A block opens only when a line brings
 * bytes, so empty lines outside a block are merely counted until then. endText must come before
 * take, as it completes an unended last line and sets the encoding that take passes on.
 */
#include "content/BlockGrammar.h"

#include "content/TaskFileLines.h"

#include <utility>

namespace trainer {
namespace {

constexpr std::string_view kBlockEnd = "#";

}  // namespace

template <BlockOutput Output>
void BlockGrammar<Output>::restart()
{
    *this = BlockGrammar();
}

template <BlockOutput Output>
TaskFile BlockGrammar<Output>::take()
{
    return output_.take(encoding_);
}

template <BlockOutput Output>
void BlockGrammar<Output>::startLine()
{
    ++lineNumber_;
    inLine_ = true;
    lineLength_ = 0;
    rawCopy_.clear();
    raw_ = {};
    dashSeen_ = false;
    beforeDash_.clear();
    afterDash_.clear();
}

template <BlockOutput Output>
void BlockGrammar<Output>::addToLine(std::string_view bytes, TextDecoding decoding, bool whole)
{
    decoding_ = decoding;
    if (!inLine_)
        startLine();
    // Must come before the bytes are stored: openBlock completes the pending empty lines from the
    // still empty line state, and may move expecting_ on, which decides below where these bytes
    // go.
    if (!blockOpen_)
        openBlock();
    lineLength_ += bytes.size();
    if (expecting_ == Expecting::Item) {
        addToItem(bytes, whole);
    } else if (whole) {
        raw_ = bytes;
    } else {
        rawCopy_.append(bytes);
        // Set again after each append, which may have moved the characters of rawCopy_.
        raw_ = rawCopy_;
    }
}

template <BlockOutput Output>
void BlockGrammar<Output>::endLine(TextDecoding decoding)
{
    decoding_ = decoding;
    if (!inLine_)
        startLine();
    inLine_ = false;
    if (!blockOpen_) {
        // Perhaps one of the empty lines after the last block.
        ++pendingEmptyLines_;
        return;
    }
    completeLine(lineNumber_);
}

// Starts a topic on the line being read, which has text: the empty lines
// before it are its first lines.
template <BlockOutput Output>
void BlockGrammar<Output>::openBlock()
{
    blockOpen_ = true;
    expecting_ = Expecting::Name;
    output_.openTopic();
    const std::size_t first = lineNumber_ - pendingEmptyLines_;
    for (std::size_t line = first; line < lineNumber_; ++line)
        completeLine(line);
    pendingEmptyLines_ = 0;
}

template <BlockOutput Output>
void BlockGrammar<Output>::completeLine(std::size_t line)
{
    switch (expecting_) {
    case Expecting::Name:
        output_.setName(raw_, decoding_, line);
        expecting_ = Expecting::Picture;
        break;
    case Expecting::Picture:
        output_.setPicture(raw_, decoding_, line);
        expecting_ = Expecting::Item;
        break;
    case Expecting::Item:
        // The length is needed as well: "#-x" also has "#" before its dash, but is 3 bytes long
        // and so an item.
        if (lineLength_ == kBlockEnd.size() && beforeDash_.kept() == kBlockEnd) {
            blockOpen_ = false;
            expecting_ = Expecting::Name;
        } else if (dashSeen_) {
            output_.addItem(&beforeDash_, afterDash_, decoding_, line);
        } else {
            output_.addItem(nullptr, beforeDash_, decoding_, line);
        }
        break;
    }
}

template <BlockOutput Output>
void BlockGrammar<Output>::addToItem(std::string_view piece, bool whole)
{
    constexpr bool keepCut = Output::kKeepsCutText;
    if (!dashSeen_) {
        // Only the first dash splits, so "a-b-c" gives "a" and "b-c"; once it is seen, later
        // pieces go to the answer unsearched.
        const std::size_t dash = piece.find('-');
        if (dash == std::string_view::npos) {
            beforeDash_.add(piece, decoding_, keepCut, whole);
            return;
        }
        beforeDash_.add(piece.substr(0, dash), decoding_, keepCut, whole);
        dashSeen_ = true;
        piece.remove_prefix(dash + 1);
    }
    afterDash_.add(piece, decoding_, keepCut, whole);
}

template <BlockOutput Output>
void BlockGrammar<Output>::endText(TaskFileEncoding encoding)
{
    encoding_ = encoding;
    if (inLine_) {
        inLine_ = false;
        completeLine(lineNumber_);
    }
    // Checked after the last line is completed, since that line may itself be the "#" that closes
    // the block.
    if (!blockOpen_)
        return;
    output_.closeByEnd(expecting_ == Expecting::Picture, lineNumber_);
    blockOpen_ = false;
}

// The member definitions are in this source file, so an output kind used elsewhere needs its
// instantiation here.
template class BlockGrammar<ProgramTopics>;
template class BlockGrammar<AuthorTopics>;
template class BlockGrammar<TopicLayout>;

namespace {

template <BlockOutput Output>
TaskFile readWith(BytePieces& pieces)
{
    BlockGrammar<Output> grammar;
    TaskFileLines::read(pieces, grammar);
    return grammar.take();
}

}  // namespace

TaskFile readTopics(BytePieces& pieces, ReadDetail detail)
{
    switch (detail) {
    case ReadDetail::TopicsOnly:
        return readWith<ProgramTopics>(pieces);
    case ReadDetail::ForAuthors:
        return readWith<AuthorTopics>(pieces);
    case ReadDetail::LinesOnly:
        return readWith<TopicLayout>(pieces);
    }
    return {};
}

}  // namespace trainer
