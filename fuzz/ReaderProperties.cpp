#include "fuzz/ReaderProperties.h"

#include "content/TextCodec.h"

#include <algorithm>
#include <cstdio>

namespace trainer {
namespace {

constexpr std::size_t kShownBytes = 60;

// `bytes` as printable ASCII with other bytes escaped, shortened when long.
std::string shown(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes.substr(0, kShownBytes)) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            out += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", b);
            out += escape;
        }
    }
    out += '"';
    if (bytes.size() > kShownBytes)
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string topicPlace(std::size_t topic)
{
    return "topic " + std::to_string(topic);
}

std::string itemPlace(std::size_t topic, std::size_t item)
{
    return topicPlace(topic) + " item " + std::to_string(item);
}

std::optional<std::string> findInvalidText(std::string_view text, const std::string& what)
{
    if (!text::isValidUtf8(text))
        return what + " is not valid UTF-8: " + shown(text);
    return std::nullopt;
}

std::optional<std::string> findLongText(std::string_view text, const std::string& what)
{
    if (const std::size_t length = text::utf8Length(text); length > kShortTextLength)
        return what + " has " + std::to_string(length) + " characters: " + shown(text);
    return std::nullopt;
}

std::optional<std::string> findBadLine(std::size_t line, std::size_t lineCount, const std::string& what)
{
    if (line < 1 || line > lineCount)
        return what + " is on line " + std::to_string(line) + " of a file with " + std::to_string(lineCount)
               + " lines";
    return std::nullopt;
}

std::optional<std::string> findTopicFault(const tzadanie& topic, const TopicLines& where, std::size_t index,
                                          std::size_t lineCount)
{
    const std::string place = topicPlace(index);
    if (where.items.size() != topic.items.size())
        return place + " has " + std::to_string(topic.items.size()) + " items but "
               + std::to_string(where.items.size()) + " item lines";
    if (auto fault = findInvalidText(topic.name, place + " name"))
        return fault;
    if (auto fault = findInvalidText(topic.picture, place + " picture"))
        return fault;
    if (auto fault = findBadLine(where.name, lineCount, place + " name"))
        return fault;
    if (auto fault = findBadLine(where.picture, lineCount, place + " picture"))
        return fault;
    for (std::size_t i = 0; i < topic.items.size(); ++i) {
        const tvopros& item = topic.items[i];
        const std::string itemAt = itemPlace(index, i);
        for (const auto& [text, part] : {std::pair{&item.question, " question"}, std::pair{&item.answer, " answer"}}) {
            if (auto fault = findInvalidText(*text, itemAt + part))
                return fault;
            if (auto fault = findLongText(*text, itemAt + part))
                return fault;
        }
        if (item.used)
            return itemAt + " is marked used";
        if (auto fault = findBadLine(where.items[i], lineCount, itemAt))
            return fault;
    }
    return std::nullopt;
}

bool sameItems(const tmas& a, const tmas& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const tvopros& x, const tvopros& y) {
        return x.question == y.question && x.answer == y.answer && x.used == y.used;
    });
}

bool sameTopics(const TaskFile& a, const TaskFile& b)
{
    return std::equal(a.topics.begin(), a.topics.end(), b.topics.begin(), b.topics.end(),
                      [](const tzadanie& x, const tzadanie& y) {
                          return x.name == y.name && x.picture == y.picture && sameItems(x.items, y.items);
                      });
}

bool sameLines(const TaskFile& a, const TaskFile& b)
{
    return std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end(),
                      [](const TopicLines& x, const TopicLines& y) {
                          return x.name == y.name && x.picture == y.picture && x.items == y.items;
                      });
}

bool sameNotes(const TaskFile& a, const TaskFile& b)
{
    return std::equal(a.notes.begin(), a.notes.end(), b.notes.begin(), b.notes.end(),
                      [](const ReadNote& x, const ReadNote& y) {
                          return x.kind == y.kind && x.line == y.line && x.text == y.text;
                      });
}

}  // namespace

std::size_t readableLineCount(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1A'));
    const auto ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    return ends + (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
}

std::optional<std::string> findTaskFileFault(const TaskFile& file, std::size_t lineCount)
{
    if (file.lines.size() != file.topics.size())
        return std::to_string(file.topics.size()) + " topics but " + std::to_string(file.lines.size())
               + " entries in the line table";
    for (std::size_t i = 0; i < file.topics.size(); ++i)
        if (auto fault = findTopicFault(file.topics[i], file.lines[i], i, lineCount))
            return fault;
    for (std::size_t i = 0; i < file.notes.size(); ++i) {
        const ReadNote& note = file.notes[i];
        const std::string place = "note " + std::to_string(i);
        if (auto fault = findInvalidText(note.text, place + " text"))
            return fault;
        if (auto fault = findBadLine(note.line, lineCount, place))
            return fault;
    }
    return std::nullopt;
}

std::optional<std::string> findReaderFault(std::string_view bytes)
{
    const TaskFile first = parseTaskFile(bytes);
    if (auto fault = findTaskFileFault(first, readableLineCount(bytes)))
        return fault;
    const TaskFile second = parseTaskFile(bytes);
    if (second.encoding != first.encoding)
        return std::string("a second read chose another encoding");
    if (!sameTopics(first, second))
        return std::string("a second read gave other topics");
    if (!sameLines(first, second))
        return std::string("a second read gave other line numbers");
    if (!sameNotes(first, second))
        return std::string("a second read gave other notes");
    return std::nullopt;
}

}  // namespace trainer
