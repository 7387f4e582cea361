#include "content/AuthorTopics.h"

#include "content/TextCodec.h"

#include <utility>

namespace trainer {
namespace {

// Room made at once for a read's first topics, for each topic's first
// items and for the first notes, so that a small quiz does not grow its
// lists one step at a time.
constexpr std::size_t kFirstRoom = 8;

}  // namespace

void AuthorTopics::openTopic()
{
    if (file_.topics.empty()) {
        file_.topics.reserve(kFirstRoom);
        file_.lines.reserve(kFirstRoom);
    }
    file_.topics.emplace_back().items().reserve(kFirstRoom);
    file_.lines.emplace_back().items.reserve(kFirstRoom);
}

void AuthorTopics::setName(std::string_view raw, TextDecoding decoding, std::size_t line)
{
    file_.topics.back().name = decodeLine(raw, decoding, line);
    file_.lines.back().name = line;
}

void AuthorTopics::setPicture(std::string_view raw, TextDecoding decoding, std::size_t line)
{
    file_.topics.back().picture = decodeLine(raw, decoding, line);
    file_.lines.back().picture = line;
}

void AuthorTopics::addItem(ItemPart* question, ItemPart& answer, TextDecoding decoding, std::size_t line)
{
    tvopros item;
    if (question)
        item.question = question->text(decoding);
    item.answer = answer.text(decoding);
    file_.topics.back().items().push_back(std::move(item));
    file_.lines.back().items.push_back(line);
    // In the order of a line decoded whole: an undecodable byte first, then
    // the question's cut, then the answer's.
    if (decoding == TextDecoding::Windows1251
        && ((question && question->hasUndecodable()) || answer.hasUndecodable()))
        addNote(ReadNote::Kind::UndecodableByte, line);
    if (question && question->cut())
        addNote(ReadNote::Kind::TextCut, line, question->takeLost());
    if (answer.cut())
        addNote(ReadNote::Kind::TextCut, line, answer.takeLost());
}

void AuthorTopics::closeByEnd(bool pictureMissing, std::size_t line)
{
    if (pictureMissing)
        file_.lines.back().picture = line;
    addNote(ReadNote::Kind::BlockClosedByEnd, line);
}

TaskFile AuthorTopics::take(TaskFileEncoding encoding)
{
    file_.encoding = encoding;
    return std::exchange(file_, {});
}

std::string AuthorTopics::decodeLine(std::string_view raw, TextDecoding decoding, std::size_t line)
{
    if (decoding != TextDecoding::Windows1251)
        return std::string(raw);
    offsets_.clear();
    std::string decoded = text::decodeWindows1251(raw, &offsets_);
    if (!offsets_.empty())
        addNote(ReadNote::Kind::UndecodableByte, line);
    return decoded;
}

void AuthorTopics::addNote(ReadNote::Kind kind, std::size_t line, std::string text)
{
    if (file_.notes.empty())
        file_.notes.reserve(kFirstRoom);
    file_.notes.push_back({kind, line, std::move(text)});
}

}  // namespace trainer
