#include "fuzz/DocumentProperties.h"

#include "content/TaskDocument.h"
#include "content/TaskFileReader.h"
#include "content/TaskFileRules.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace trainer {
namespace {

std::string place(std::size_t topic)
{
    return "topic " + std::to_string(topic);
}

std::string place(std::size_t topic, std::size_t item)
{
    return place(topic) + " item " + std::to_string(item);
}

// The document's texts, cut as the program stores them, against what the
// reader gives.
std::optional<std::string> findTopicsFault(const TaskDocument& document, const TaskFile& file, const std::string& read)
{
    if (document.topics.size() != file.topics.size())
        return read + " gives " + std::to_string(file.topics.size()) + " topics, the document holds "
               + std::to_string(document.topics.size());
    for (std::size_t t = 0; t < file.topics.size(); ++t) {
        const DocumentTopic& topic = document.topics[t];
        const tzadanie& expected = file.topics[t];
        if (topic.name != expected.name || topic.picture != expected.picture)
            return read + ": " + place(t) + " differs in its name or picture";
        if (topic.items.size() != expected.items().size())
            return read + ": " + place(t) + " has " + std::to_string(expected.items().size())
                   + " items, the document's " + std::to_string(topic.items.size());
        for (std::size_t i = 0; i < topic.items.size(); ++i) {
            const DocumentItem& item = topic.items[i];
            if (taskfile::keptShortText(item.question()) != expected.items()[i].question
                || taskfile::keptShortText(item.answer()) != expected.items()[i].answer)
                return read + ": " + place(t, i) + " differs";
        }
    }
    return std::nullopt;
}

// The whole texts of two documents.
std::optional<std::string> findTextsFault(const TaskDocument& expected, const TaskDocument& read,
                                          const std::string& what)
{
    if (expected.topics.size() != read.topics.size())
        return what + " holds " + std::to_string(read.topics.size()) + " topics, not "
               + std::to_string(expected.topics.size());
    for (std::size_t t = 0; t < expected.topics.size(); ++t) {
        const DocumentTopic& a = expected.topics[t];
        const DocumentTopic& b = read.topics[t];
        if (a.name != b.name || a.picture != b.picture || a.items.size() != b.items.size())
            return what + ": " + place(t) + " differs in its name, picture or number of items";
        for (std::size_t i = 0; i < a.items.size(); ++i)
            if (a.items[i].question() != b.items[i].question() || a.items[i].answer() != b.items[i].answer())
                return what + ": " + place(t, i) + " differs";
    }
    return std::nullopt;
}

bool sameLines(const std::vector<TopicLines>& a, const std::vector<TopicLines>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TopicLines& x, const TopicLines& y) {
        return x.name == y.name && x.picture == y.picture && x.items == y.items;
    });
}

bool hasByteAbove7F(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

// Whether a written file is also written again from what it reads back to.
enum class Rewrite { Check, Skip };

// What a written file must read back to.
std::optional<std::string> findWrittenFault(const TaskDocument& document, const WrittenTaskFile& written,
                                            const std::string& what, Rewrite rewrite = Rewrite::Check)
{
    const TaskFile file = parseTaskFile(written.bytes, ReadDetail::ForAuthors);
    if (auto fault = findTopicsFault(document, file, what + " read back"))
        return fault;
    if (!sameLines(file.lines, written.lines))
        return what + ": the reader finds the topics' lines elsewhere than the writer tells";
    if (std::any_of(file.notes.begin(), file.notes.end(),
                    [](const ReadNote& note) { return note.kind == ReadNote::Kind::BlockClosedByEnd; }))
        return what + " leaves its last block open";
    // Text of ASCII alone reads alike in both code pages.
    if (file.encoding != written.format.encoding && hasByteAbove7F(written.bytes))
        return what + " is read in another encoding than the writer tells";
    const TaskDocument again = readTaskDocument(written.bytes);
    if (auto fault = findTextsFault(document, again, what + " read for editing"))
        return fault;
    if (!again.notesOnSave.empty())
        return what + " read for editing has a note on save: " + again.notesOnSave.front();
    if (rewrite == Rewrite::Check && writeTaskDocument(again).bytes != written.bytes)
        return what + " read for editing writes other bytes";
    return std::nullopt;
}

// What follows the first Ctrl-Z, which the program never reads: a save
// writes it back as it was.
std::string_view afterCtrlZ(std::string_view bytes)
{
    const std::size_t end = bytes.find(taskfile::kEndOfText);
    return end == std::string_view::npos ? std::string_view() : bytes.substr(end);
}

// Whether `written` is `read` with line ends and one "#" put in at one
// place, as a save that closes the block the file left open writes it.
bool onlyClosesTheBlock(std::string_view read, std::string_view written)
{
    std::size_t prefix = 0;
    while (prefix < read.size() && prefix < written.size() && read[prefix] == written[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < read.size() - prefix && suffix < written.size() - prefix
           && read[read.size() - 1 - suffix] == written[written.size() - 1 - suffix])
        ++suffix;
    if (prefix + suffix != read.size())
        return false;
    const std::string_view added = written.substr(prefix, written.size() - prefix - suffix);
    return std::count(added.begin(), added.end(), '#') == 1
           && added.find_first_not_of("#\r\n") == std::string_view::npos;
}

// Per line, whether it ends with CR LF (and not a lone LF), up to the
// last LF.
std::vector<bool> lineEndsOf(std::string_view bytes)
{
    std::vector<bool> ends;
    for (std::size_t end = 0; (end = bytes.find('\n', end)) != std::string_view::npos; ++end)
        ends.push_back(end > 0 && bytes[end - 1] == '\r');
    return ends;
}

std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = bytes.find('\n');
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            return lines;
        bytes.remove_prefix(end + 1);
    }
}

// The topic and item that `seed` chooses among all items, if there are any.
std::optional<std::pair<std::size_t, std::size_t>> chosenItem(const TaskDocument& document, std::size_t seed)
{
    std::size_t count = 0;
    for (const DocumentTopic& topic : document.topics)
        count += topic.items.size();
    if (count == 0)
        return std::nullopt;
    std::size_t chosen = seed % count;
    std::size_t t = 0;
    while (chosen >= document.topics[t].items.size()) {
        chosen -= document.topics[t].items.size();
        ++t;
    }
    return std::pair(t, chosen);
}

// Runs `check` with the item `t`, `i` of `document` replaced by `item`,
// then puts the item back.
template <class Check>
std::optional<std::string> withItem(TaskDocument& document, std::size_t t, std::size_t i, DocumentItem item,
                                    Check check)
{
    std::swap(document.topics[t].items[i], item);
    std::optional<std::string> fault = check();
    std::swap(document.topics[t].items[i], item);
    return fault;
}

// One item changed, chosen by the input's length: only its line may change.
std::optional<std::string> findOneItemFault(TaskDocument& document, const WrittenTaskFile& written, std::size_t seed)
{
    const auto chosen = chosenItem(document, seed);
    if (!chosen)
        return std::nullopt;
    const std::size_t t = chosen->first;
    const std::size_t i = chosen->second;
    DocumentItem item = document.topics[t].items[i];
    // A letter of both code pages, whose byte in Windows-1251 is no UTF-8
    // on its own, so the file keeps its encoding.
    item.setAnswer(item.answer() + "ж");
    return withItem(document, t, i, std::move(item), [&]() -> std::optional<std::string> {
        const WrittenTaskFile changed = writeTaskDocument(document);
        const std::string what = "the file with " + place(t, i) + " changed";
        if (auto fault = findWrittenFault(document, changed, what, Rewrite::Skip))
            return fault;
        if (changed.format != written.format)
            return what + " is written in another format";
        const std::vector<std::string_view> before = linesOf(written.bytes);
        const std::vector<std::string_view> after = linesOf(changed.bytes);
        if (before.size() != after.size())
            return what + " has " + std::to_string(after.size()) + " lines, not " + std::to_string(before.size());
        const std::size_t line = written.lines[t].items[i];
        for (std::size_t n = 0; n < before.size(); ++n) {
            const bool same = before[n] == after[n];
            if (n + 1 == line && same)
                return what + " keeps the item's line " + std::to_string(line);
            if (n + 1 != line && !same)
                return what + " changes line " + std::to_string(n + 1) + " too";
        }
        return std::nullopt;
    });
}

// Edits that may move a Windows-1251 file to UTF-8: the item chosen as
// above made plain ASCII, which may leave bytes that read as UTF-8, or
// given a letter Windows-1251 lacks. What is written must read back; a
// move must be noted, and told before the save as it is then written,
// with the letter; the other lines keep their line ends and the bytes
// after a Ctrl-Z stay, as in `unedited`, the document written unedited.
std::optional<std::string> findOtherEditsFault(TaskDocument& document, const WrittenTaskFile& unedited,
                                               std::size_t seed)
{
    const auto chosen = chosenItem(document, seed);
    if (!chosen || document.format.encoding != TaskFileEncoding::Windows1251)
        return std::nullopt;
    const std::size_t t = chosen->first;
    const std::size_t i = chosen->second;
    const std::size_t line = unedited.lines[t].items[i];
    for (const char* answer : {"a", "\xCF\x80"}) {
        auto fault = withItem(document, t, i, DocumentItem("q", answer), [&]() -> std::optional<std::string> {
            const WrittenTaskFile written = writeTaskDocument(document);
            const std::string what = "the file with " + place(t, i) + " made q-" + answer;
            if (auto fault = findWrittenFault(document, written, what, Rewrite::Skip))
                return fault;
            if ((written.format == document.format) != written.formatNotes.empty())
                return what + ": the format written and the notes on why it changed disagree";
            // Told before the save: the move, and the letter that makes it.
            const UneditedChanges changes = uneditedChanges(document);
            const bool moved = written.format != document.format;
            if (changes.format.has_value() != moved || (moved && *changes.format != written.format))
                return what + ": the change of format told before the save is not the one written";
            const bool lacks = std::string_view(answer) != "a";
            if (changes.lackingCharacters != (lacks ? std::vector<std::string>{answer} : std::vector<std::string>{}))
                return what + ": the characters told lacking from Windows-1251 are not those of the edit";
            // Every other line keeps its line end, and the unread bytes stay.
            std::vector<bool> before = lineEndsOf(unedited.bytes);
            std::vector<bool> after = lineEndsOf(written.bytes);
            if (before.size() != after.size())
                return what + " has another number of line ends";
            if (line <= before.size())
                before[line - 1] = after[line - 1];
            if (before != after)
                return what + " changes the line end of a line not edited";
            if (afterCtrlZ(written.bytes) != afterCtrlZ(unedited.bytes))
                return what + " changes what follows the Ctrl-Z";
            return std::nullopt;
        });
        if (fault)
            return fault;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> findDocumentFault(std::string_view bytes)
{
    TaskDocument document = readTaskDocument(std::string(bytes));
    if (auto fault = findTopicsFault(document, parseTaskFile(bytes, ReadDetail::ForAuthors), "the reader"))
        return fault;
    // Unedited, only a block the file left open changes, and the user is
    // told so before the save.
    const std::size_t open = std::count_if(document.topics.begin(), document.topics.end(),
                                           [](const DocumentTopic& topic) { return topic.closedByEnd; });
    const UneditedChanges unedited = uneditedChanges(document);
    if (unedited.closedTopics.size() != open || document.notesOnSave.size() != open)
        return std::string("the blocks told to be closed on save are not those the file left open");
    if (unedited.format)
        return std::string("an unedited document is to be saved in another format");
    const WrittenTaskFile written = writeTaskDocument(document);
    if (open == 0 && written.bytes != bytes)
        return std::string("an unedited document with every block closed writes other bytes");
    if (open > 0 && !onlyClosesTheBlock(bytes, written.bytes))
        return std::string("an unedited document whose last block is open writes more than its \"#\" line");
    if (written.format != document.format || !written.formatNotes.empty())
        return std::string("an unedited document is written in another format");
    if (auto fault = findWrittenFault(document, written, "the written file"))
        return fault;
    if (auto fault = findOneItemFault(document, written, bytes.size()))
        return fault;
    return findOtherEditsFault(document, written, bytes.size());
}

}  // namespace trainer
