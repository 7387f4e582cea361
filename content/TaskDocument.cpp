#include "content/TaskDocument.h"

#include "content/TaskFileReader.h"
#include "content/TaskFileRules.h"
#include "content/TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace trainer {
namespace {

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
// The byte Windows-1251 leaves undefined, which the reader decodes as U+FFFD.
constexpr char kUndefinedWindows1251 = '\x98';

std::string quoted(std::string_view text)
{
    return "«" + std::string(text) + "»";
}

// One line of the text the reader sees: its bytes without the line end.
struct RawLine {
    std::string_view bytes;
    std::string_view end;  // the line end that follows: "\r\n", "\n" or none

    bool ended() const { return !end.empty(); }
    bool crlf() const { return end.size() == 2; }
};

// The text of a task file as the reader sees it, cut into lines.
struct RawText {
    bool byteOrderMark = false;
    bool endedByCtrlZ = false;
    std::vector<RawLine> lines;
};

RawText splitLines(std::string_view bytes)
{
    RawText text;
    if (const std::size_t end = bytes.find(taskfile::kEndOfText); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
        text.endedByCtrlZ = true;
    }
    if (bytes.starts_with(taskfile::kUtf8Bom)) {
        text.byteOrderMark = true;
        bytes.remove_prefix(taskfile::kUtf8Bom.size());
    }
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            text.lines.push_back({bytes, {}});
            break;
        }
        std::string_view line = bytes.substr(0, end);
        const bool crlf = line.ends_with('\r');
        if (crlf)
            line.remove_suffix(1);
        text.lines.push_back({line, bytes.substr(line.size(), crlf ? 2 : 1)});
        bytes.remove_prefix(end + 1);
    }
    return text;
}

std::string decode(std::string_view bytes, TaskFileEncoding encoding)
{
    return encoding == TaskFileEncoding::Windows1251 ? text::decodeWindows1251(bytes) : std::string(bytes);
}

// The first `characters` characters of the text `bytes` hold, decoded.
std::string startOf(std::string_view bytes, TaskFileEncoding encoding, std::size_t characters)
{
    // No text has more characters than bytes, and every byte of
    // Windows-1251 is one character.
    if (characters < bytes.size() && encoding == TaskFileEncoding::Utf8)
        bytes = bytes.substr(0, text::utf8PrefixLength(bytes, characters));
    else
        bytes = bytes.substr(0, characters);
    return decode(bytes, encoding);
}

// The Windows-1251 bytes of a UTF-8 text, U+FFFD written as the byte the
// reader decodes to it; nothing when a character lacks from the code page.
std::optional<std::string> encodeWindows1251(std::string_view utf8)
{
    std::string out;
    for (;;) {
        const std::size_t replacement = utf8.find(kUtf8Replacement);
        const auto piece = text::encodeWindows1251(utf8.substr(0, replacement));
        if (!piece)
            return std::nullopt;
        out += *piece;
        if (replacement == std::string_view::npos)
            return out;
        out += kUndefinedWindows1251;
        utf8.remove_prefix(replacement + kUtf8Replacement.size());
    }
}

bool sameText(std::string_view bytes, TaskFileEncoding encoding, std::string_view text)
{
    if (encoding == TaskFileEncoding::Utf8)
        return bytes == text;
    return text::decodesTo(bytes, text);
}

bool stillReads(const SourceLine& source, std::string_view text)
{
    return source.present() && sameText(source.bytes, source.encoding, text);
}

SourceLine sourceOf(const std::shared_ptr<const std::string>& file, const RawLine& line,
                    TaskFileEncoding encoding)
{
    return {file, line.bytes, encoding, line.end};
}

// The UTF-8 text of a line the writer writes anew rather than copies from
// the bytes read, in a document of `encoding`: nothing for a line copied.
// The writer writes every line as this tells.
std::optional<std::string> textToEncode(const std::string& text, const SourceLine& source, TaskFileEncoding encoding)
{
    if (stillReads(source, text) && source.encoding == encoding)
        return std::nullopt;
    return text;
}

std::optional<std::string> itemTextToEncode(const DocumentItem& item, TaskFileEncoding encoding)
{
    if (const SourceLine* source = item.unchangedSource()) {
        if (source->encoding == encoding)
            return std::nullopt;
        return decode(source->bytes, source->encoding);
    }
    std::string line = item.question();
    line += taskfile::kItemDash;
    line += item.answer();
    return line;
}

// Writes a document in one format; fails when a text cannot be written in
// its encoding.
class Writer {
public:
    Writer(TaskFileFormat format, bool lineEndsAsRead)
        : format_(format),
          lineEnd_(format.lineEnd == LineEnd::CrLf ? "\r\n" : "\n"),
          lineEndsAsRead_(lineEndsAsRead)
    {
    }

    bool write(const TaskDocument& document)
    {
        out_.reserve(roomFor(document));
        if (format_.byteOrderMark)
            out_ += taskfile::kUtf8Bom;
        lines_.reserve(document.topics.size());
        for (const DocumentTopic& topic : document.topics) {
            TopicLines& lines = lines_.emplace_back();
            lines.name = writeText(topic.name, topic.nameSource);
            lines.picture = writeText(topic.picture, topic.pictureSource);
            lines.items.reserve(topic.items.size());
            for (const DocumentItem& item : topic.items)
                lines.items.push_back(writeItem(item));
            writeLine(taskfile::kBlockEnd, topic.endSource.lineEnd);
            if (failed_)
                return false;
        }
        finish(document.unreadTail.bytes);
        return true;
    }

    WrittenTaskFile take() { return {std::move(out_), format_, std::move(lines_), {}}; }

    // The written bytes the reader reads: after the byte order mark, if
    // any, and before the unread tail.
    std::string_view body() const
    {
        const std::size_t start = format_.byteOrderMark ? taskfile::kUtf8Bom.size() : 0;
        return std::string_view(out_).substr(start, tailStart_ - start);
    }

    std::string_view bytes() const { return out_; }

private:
    // The bytes the document takes in UTF-8 with CR LF and a byte order
    // mark, which no format exceeds.
    static std::size_t roomFor(const TaskDocument& document)
    {
        constexpr std::size_t kLineEnd = 2;
        std::size_t room = taskfile::kUtf8Bom.size() + document.unreadTail.bytes.size();
        for (const DocumentTopic& topic : document.topics) {
            room += topic.name.size() + topic.picture.size() + taskfile::kBlockEnd.size() + 3 * kLineEnd;
            for (const DocumentItem& item : topic.items)
                room += itemRoom(item) + kLineEnd;
        }
        return room;
    }

    // The bytes of an item's line in UTF-8: a line written from its source
    // grows up to threefold when Windows-1251 becomes UTF-8.
    static std::size_t itemRoom(const DocumentItem& item)
    {
        if (const SourceLine* source = item.unchangedSource())
            return source->bytes.size() * (source->encoding == TaskFileEncoding::Windows1251 ? 3 : 1);
        return item.question().size() + 1 + item.answer().size();
    }

    // A name or picture line: copied with its line end while its text
    // still reads as the line read, else written anew.
    std::size_t writeText(const std::string& text, const SourceLine& source)
    {
        if (const auto anew = textToEncode(text, source, format_.encoding)) {
            if (stillReads(source, text))
                return writeEncoded(*anew, source.lineEnd);
            return writeEncoded(*anew);
        }
        return writeLine(source.bytes, source.lineEnd);
    }

    std::size_t writeItem(const DocumentItem& item)
    {
        const SourceLine* source = item.unchangedSource();
        if (const auto anew = itemTextToEncode(item, format_.encoding))
            return writeEncoded(*anew, source ? source->lineEnd : std::string_view());
        return writeLine(source->bytes, source->lineEnd);
    }

    std::size_t writeEncoded(std::string_view utf8, std::string_view ownEnd = {})
    {
        if (format_.encoding == TaskFileEncoding::Utf8)
            return writeLine(utf8, ownEnd);
        const auto encoded = encodeWindows1251(utf8);
        if (!encoded)
            failed_ = true;
        return writeLine(encoded ? std::string_view(*encoded) : std::string_view(), ownEnd);
    }

    // Writes the line end of the line before, then `bytes`. The line ends
    // with `ownEnd`, the line end it was read with, while lines keep theirs;
    // else, and for a line read last with none, with the format's. A line
    // that ends with a CR is ended by CR LF, so that the reader drops that
    // line end's CR and not its own (a line read so has that line end).
    std::size_t writeLine(std::string_view bytes, std::string_view ownEnd = {})
    {
        out_ += pendingEnd_;
        out_ += bytes;
        pendingOwn_ = lineEndsAsRead_ && !ownEnd.empty();
        if (pendingOwn_)
            pendingEnd_ = ownEnd;
        else
            pendingEnd_ = bytes.ends_with('\r') ? std::string_view("\r\n") : lineEnd_;
        return ++lineCount_;
    }

    // Ends the last line: with its own line end, or with the format's when
    // the file ends with one or when empty lines of the tail follow; then
    // the tail.
    void finish(std::string_view tail)
    {
        const bool tailHasLines = !tail.empty() && tail.front() != taskfile::kEndOfText;
        if (pendingOwn_ || format_.finalLineEnd || tailHasLines)
            out_ += pendingEnd_;
        tailStart_ = out_.size();
        out_ += tail;
    }

    TaskFileFormat format_;
    std::string_view lineEnd_;
    bool lineEndsAsRead_;
    std::string_view pendingEnd_;
    bool pendingOwn_ = false;
    std::size_t tailStart_ = 0;
    std::string out_;
    std::vector<TopicLines> lines_;
    std::size_t lineCount_ = 0;
    bool failed_ = false;
};

bool hasByteAbove7F(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

// Whether the reader reads the bytes the writer wrote in `format` with that
// format's encoding and byte order mark: Windows-1251 bytes read as UTF-8
// when as a whole they are valid UTF-8 and have a byte order mark or a byte
// above 0x7F; bytes that start with the byte order mark's lose them.
bool readsAsWritten(const Writer& writer, const TaskFileFormat& format)
{
    if (!format.byteOrderMark && writer.bytes().starts_with(taskfile::kUtf8Bom))
        return false;
    if (format.encoding == TaskFileEncoding::Utf8)
        return true;
    const std::string_view body = writer.body();
    return !(text::isValidUtf8(body) && (format.byteOrderMark || hasByteAbove7F(body)));
}

}  // namespace

DocumentItem::DocumentItem(std::string question, std::string answer)
    : texts_(std::make_shared<const Texts>(Texts{std::move(question), std::move(answer)}))
{
}

DocumentItem::DocumentItem(SourceLine source) : source_(std::move(source)) {}

std::string DocumentItem::question() const
{
    return questionStart(std::string::npos);
}

std::string DocumentItem::answer() const
{
    return answerStart(std::string::npos);
}

std::string DocumentItem::questionStart(std::size_t characters) const
{
    if (texts_)
        return startOf(texts_->question, TaskFileEncoding::Utf8, characters);
    return startOf(taskfile::splitItemLine(source_.bytes).question, source_.encoding, characters);
}

std::string DocumentItem::answerStart(std::size_t characters) const
{
    if (texts_)
        return startOf(texts_->answer, TaskFileEncoding::Utf8, characters);
    return startOf(taskfile::splitItemLine(source_.bytes).answer, source_.encoding, characters);
}

void DocumentItem::setQuestion(std::string text)
{
    Texts texts = textsToSet();
    texts.question = std::move(text);
    texts_ = std::make_shared<const Texts>(std::move(texts));
}

void DocumentItem::setAnswer(std::string text)
{
    Texts texts = textsToSet();
    texts.answer = std::move(text);
    texts_ = std::make_shared<const Texts>(std::move(texts));
}

DocumentItem::Texts DocumentItem::textsToSet() const
{
    if (texts_)
        return *texts_;
    return {question(), answer()};
}

const SourceLine* DocumentItem::unchangedSource() const
{
    if (!texts_)
        return &source_;
    if (!source_.present())
        return nullptr;
    const taskfile::ItemLineParts parts = taskfile::splitItemLine(source_.bytes);
    const bool same = sameText(parts.question, source_.encoding, texts_->question)
                      && sameText(parts.answer, source_.encoding, texts_->answer);
    return same ? &source_ : nullptr;
}

TaskDocument readTaskDocument(std::string bytes)
{
    const auto kept = std::make_shared<const std::string>(std::move(bytes));
    const TaskFile file = parseTaskFile(*kept, ReadDetail::LinesOnly);
    const RawText text = splitLines(*kept);
    const TaskFileEncoding encoding = file.encoding;

    TaskDocument document;
    document.formatChosen = true;
    document.lineEndsAsRead = true;
    document.format.encoding = encoding;
    document.format.byteOrderMark = text.byteOrderMark;

    const bool lastClosedByEnd = std::any_of(file.notes.begin(), file.notes.end(), [](const ReadNote& note) {
        return note.kind == ReadNote::Kind::BlockClosedByEnd;
    });

    // 1-based number of the last line that belongs to a topic.
    std::size_t lastLine = 0;
    document.topics.reserve(file.lines.size());
    for (std::size_t t = 0; t < file.lines.size(); ++t) {
        const TopicLines& lines = file.lines[t];
        DocumentTopic& topic = document.topics.emplace_back();
        const RawLine& name = text.lines.at(lines.name - 1);
        topic.name = decode(name.bytes, encoding);
        topic.nameSource = sourceOf(kept, name, encoding);
        lastLine = lines.name;
        if (lines.picture > lines.name) {
            const RawLine& picture = text.lines.at(lines.picture - 1);
            topic.picture = decode(picture.bytes, encoding);
            topic.pictureSource = sourceOf(kept, picture, encoding);
            lastLine = lines.picture;
        }
        topic.items.reserve(lines.items.size());
        for (const std::size_t number : lines.items) {
            topic.items.emplace_back(sourceOf(kept, text.lines.at(number - 1), encoding));
            lastLine = number;
        }
        const bool closed = t + 1 < file.lines.size() || !lastClosedByEnd;
        if (closed) {
            ++lastLine;
            topic.endSource = sourceOf(kept, text.lines.at(lastLine - 1), encoding);
        } else {
            topic.closedByEnd = true;
            document.notesOnSave.push_back("последняя тема " + quoted(topic.name)
                                           + " не закрыта строкой «#»: при сохранении строка «#» будет добавлена");
        }
    }

    std::size_t crlf = 0;
    std::size_t lf = 0;
    for (std::size_t i = 0; i < lastLine && i < text.lines.size(); ++i) {
        // A line whose text ends with a CR is written with CR LF in either
        // format, so its line end tells nothing.
        const RawLine& line = text.lines[i];
        if (line.ended() && !line.bytes.ends_with('\r'))
            ++(line.crlf() ? crlf : lf);
    }
    document.format.lineEnd = crlf >= lf ? LineEnd::CrLf : LineEnd::Lf;
    document.mixedLineEnds = crlf > 0 && lf > 0;
    if (lastLine > 0 && lastLine <= text.lines.size())
        document.format.finalLineEnd = text.lines[lastLine - 1].ended();

    // What follows the last topic's last line and its line end: empty
    // lines, a Ctrl-Z and what follows it.
    std::size_t tailStart = text.byteOrderMark ? taskfile::kUtf8Bom.size() : 0;
    if (lastLine > 0) {
        const RawLine& last = text.lines.at(lastLine - 1);
        tailStart = static_cast<std::size_t>(last.bytes.data() - kept->data()) + last.bytes.size() + last.end.size();
    }
    document.unreadTail = {kept, std::string_view(*kept).substr(tailStart), encoding, {}};
    return document;
}

void chooseFormat(TaskDocument& document, const TaskFileFormat& format)
{
    document.format = format;
    document.formatChosen = true;
    document.lineEndsAsRead = false;
    document.mixedLineEnds = false;
}

void markSaved(TaskDocument& document, const WrittenTaskFile& written)
{
    document.format = written.format;
    document.formatChosen = true;
    document.notesOnSave.clear();
    for (DocumentTopic& topic : document.topics)
        topic.closedByEnd = false;
}

std::vector<std::string> lackingFromWindows1251(std::string_view utf8, std::size_t most)
{
    std::vector<std::string> lacking;
    while (!utf8.empty() && lacking.size() < most) {
        const std::size_t length = std::max<std::size_t>(1, text::utf8PrefixLength(utf8, 1));
        const std::string_view character = utf8.substr(0, length);
        utf8.remove_prefix(length);
        if (character == kUtf8Replacement || text::encodeWindows1251(character))
            continue;
        if (std::find(lacking.begin(), lacking.end(), character) == lacking.end())
            lacking.emplace_back(character);
    }
    return lacking;
}

UneditedChanges uneditedChanges(const TaskDocument& document)
{
    UneditedChanges changes;
    for (const DocumentTopic& topic : document.topics)
        if (topic.closedByEnd)
            changes.closedTopics.push_back(topic.name);
    if (!document.formatChosen)
        return changes;

    const TaskFileEncoding encoding = document.format.encoding;
    // The writer moves to UTF-8 when a line written anew lacks from
    // Windows-1251, or when the whole text is valid UTF-8, as it is when
    // every line is, with a byte above 0x7F or a byte order mark; it puts a
    // byte order mark before a first name that starts like one.
    bool mayReadOtherwise = !document.format.byteOrderMark && !document.topics.empty()
                            && (document.topics.front().name.starts_with(taskfile::kUtf8Bom)
                                || document.topics.front().name.starts_with("п»ї"));
    std::vector<std::string> lacking;
    bool lackingInPictureName = false;
    if (encoding == TaskFileEncoding::Windows1251) {
        bool allValidUtf8 = true;
        bool byteAbove7F = document.format.byteOrderMark;
        const auto written = [&](std::string_view bytes) {
            allValidUtf8 = allValidUtf8 && text::isValidUtf8(bytes);
            byteAbove7F = byteAbove7F || (allValidUtf8 && hasByteAbove7F(bytes));
        };
        const auto lineOf = [&](std::string_view copied, const std::optional<std::string>& anew, bool picture) {
            if (!anew)
                return written(copied);
            if (const auto encoded = encodeWindows1251(*anew))
                return written(*encoded);
            lackingInPictureName = lackingInPictureName || picture;
            // One more than are listed tells that there are more.
            constexpr std::size_t kKept = UneditedChanges::kMostLackingListed + 1;
            for (std::string& character : lackingFromWindows1251(*anew, kKept))
                if (lacking.size() < kKept && std::find(lacking.begin(), lacking.end(), character) == lacking.end())
                    lacking.push_back(std::move(character));
        };
        for (const DocumentTopic& topic : document.topics) {
            lineOf(topic.nameSource.bytes, textToEncode(topic.name, topic.nameSource, encoding), false);
            lineOf(topic.pictureSource.bytes, textToEncode(topic.picture, topic.pictureSource, encoding), true);
            for (const DocumentItem& item : topic.items) {
                const SourceLine* source = item.unchangedSource();
                lineOf(source ? source->bytes : std::string_view(), itemTextToEncode(item, encoding), false);
            }
        }
        mayReadOtherwise = mayReadOtherwise || (allValidUtf8 && byteAbove7F);
    }
    if (lacking.empty() && !mayReadOtherwise)
        return changes;

    WrittenTaskFile written = writeTaskDocument(document);
    if (written.format == document.format)
        return changes;
    changes.lackingInPictureName = lackingInPictureName;
    changes.format = written.format;
    changes.formatNotes = std::move(written.formatNotes);
    changes.moreLacking = lacking.size() > UneditedChanges::kMostLackingListed;
    if (changes.moreLacking)
        lacking.resize(UneditedChanges::kMostLackingListed);
    changes.lackingCharacters = std::move(lacking);
    return changes;
}

WrittenTaskFile writeTaskDocument(const TaskDocument& document)
{
    TaskFileFormat format = document.formatChosen ? document.format : TaskFileFormat{};
    std::vector<std::string> notes;
    const auto note = [&](std::string text) {
        if (document.formatChosen)
            notes.push_back(std::move(text));
    };
    const auto taken = [&](Writer& writer) {
        WrittenTaskFile written = writer.take();
        written.formatNotes = std::move(notes);
        return written;
    };
    if (format.encoding == TaskFileEncoding::Windows1251) {
        Writer writer(format, document.lineEndsAsRead);
        const bool encoded = writer.write(document);
        if (encoded && readsAsWritten(writer, format))
            return taken(writer);
        format.encoding = TaskFileEncoding::Utf8;
        note(encoded ? "в кодировке Windows-1251 программа прочитала бы файл иначе, чем он написан: файл записан в UTF-8"
                     : "в тексте есть знаки, которых нет в кодировке Windows-1251: файл записан в UTF-8");
    }
    Writer writer(format, document.lineEndsAsRead);
    writer.write(document);
    if (readsAsWritten(writer, format))
        return taken(writer);
    format.byteOrderMark = true;
    note("первая строка начинается со знака, который программа пропускает в начале файла: чтобы он сохранился, "
         "перед ним записана метка UTF-8");
    Writer marked(format, document.lineEndsAsRead);
    marked.write(document);
    return taken(marked);
}

std::optional<DocumentPlace> placeOfLine(const std::vector<TopicLines>& lines, std::size_t line)
{
    const auto after = std::upper_bound(lines.begin(), lines.end(), line,
                                        [](std::size_t number, const TopicLines& topic) { return number < topic.name; });
    if (after == lines.begin())
        return std::nullopt;
    const TopicLines& topic = *(after - 1);
    DocumentPlace place{static_cast<std::size_t>(after - 1 - lines.begin()), std::nullopt};
    // A topic's item lines follow one another.
    if (!topic.items.empty() && line >= topic.items.front() && line - topic.items.front() < topic.items.size())
        place.item = line - topic.items.front();
    return place;
}

std::optional<std::string> refusedText(std::string_view text)
{
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return "в тексте не может быть перевода строки: в файле каждая запись занимает одну строку";
    if (text.find(taskfile::kEndOfText) != std::string_view::npos)
        return "в тексте не может быть знака Ctrl-Z: на нём программа перестаёт читать файл";
    return std::nullopt;
}

std::optional<std::string> refusedQuestion(std::string_view text)
{
    if (auto refused = refusedText(text))
        return refused;
    if (text.find(taskfile::kItemDash) != std::string_view::npos)
        return "в вопросе не может быть «-»: по первому «-» строка делится на вопрос и ответ";
    return std::nullopt;
}

}  // namespace trainer
