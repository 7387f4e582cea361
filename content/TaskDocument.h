#pragma once

#include "content/TaskFile.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// A task file held for editing: every text whole, and every line as it was
// read, so that writing it back changes only the lines that were edited.

enum class LineEnd { Lf, CrLf };

// How a task file's bytes are laid out.
struct TaskFileFormat {
    TaskFileEncoding encoding = TaskFileEncoding::Windows1251;
    bool byteOrderMark = false;  // the file starts with the UTF-8 byte order mark
    LineEnd lineEnd = LineEnd::CrLf;
    bool finalLineEnd = true;  // the last line ends with a line end

    bool operator==(const TaskFileFormat&) const = default;
};

// A line as read from a file, kept so that an unchanged line is written with
// its own bytes and its own line end: a view into the bytes read, which it
// shares with the other lines of the same read. Only the writer and
// DocumentItem look inside: the editor copies it along with the value it
// belongs to, and a value edited since no longer matches it, so the line is
// written anew. Empty for a new line.
struct SourceLine {
    std::shared_ptr<const std::string> file;  // the bytes read; null for a new line
    std::string_view bytes;                   // the line in `file`, without its line end
    TaskFileEncoding encoding = TaskFileEncoding::Windows1251;  // what `bytes` are in
    // The line end that followed it in `file`: "\r\n", "\n", or empty for
    // a last line that had none.
    std::string_view lineEnd;

    bool present() const { return file != nullptr; }
};

// An item of a topic: its question and answer, UTF-8 and whole (never cut to
// 30 characters). An item read from a file keeps its texts in the line it was
// read from, decoded each time they are asked for, until one of them is set.
class DocumentItem {
public:
    DocumentItem() : DocumentItem({}, {}) {}
    DocumentItem(std::string question, std::string answer);
    // The item of the item line `source`.
    explicit DocumentItem(SourceLine source);

    std::string question() const;
    std::string answer() const;
    // The first `characters` characters of the question or the answer, for
    // a view that shows the start of a text too long to see whole.
    std::string questionStart(std::size_t characters) const;
    std::string answerStart(std::size_t characters) const;
    void setQuestion(std::string text);
    void setAnswer(std::string text);

    // The line the item was read from, when its texts still read as that
    // line; null otherwise.
    const SourceLine* unchangedSource() const;

private:
    struct Texts {
        std::string question;
        std::string answer;
    };

    // The texts, to be set anew: a copy of texts_, or those of source_.
    Texts textsToSet() const;

    SourceLine source_;
    // Null while the texts are source_'s. Shared by copies, and never
    // changed: a text set gets texts of its own.
    std::shared_ptr<const Texts> texts_;
};

struct DocumentTopic {
    std::string name;     // UTF-8, whole
    std::string picture;  // relative to the picture folder, as written in the file
    std::vector<DocumentItem> items;
    SourceLine nameSource, pictureSource;
    // The block's "#" line as read; empty for a new topic and for one whose
    // block the file left open.
    SourceLine endSource;
    // Read from a file that ended inside this topic's block, before its "#"
    // line: a save adds that line (and an empty picture line when the
    // picture line is missing too), which the user is asked about first
    // (uneditedChanges). False once a save has written it.
    bool closedByEnd = false;
};

struct TaskDocument {
    std::vector<DocumentTopic> topics;
    TaskFileFormat format;
    // False for a new quiz: the writer then picks Windows-1251 with CR LF
    // when every text fits that code page, else UTF-8. True for a quiz read
    // from a file, which keeps its format, and for one whose format the
    // user chose; after a save, the format written is the one to keep.
    bool formatChosen = false;
    // True for a quiz read from a file: every line read and not edited keeps
    // the line end it was read with, and new or edited lines take
    // `format.lineEnd`, the file's most common one. False for a new quiz and
    // once the user chose a format (chooseFormat): every line then ends with
    // `format.lineEnd`.
    bool lineEndsAsRead = false;
    // Read from a file with both CR LF and LF line ends.
    bool mixedLineEnds = false;
    // The bytes after the last topic that the program never reads, written
    // back as they are after the last block: empty lines after its "#"
    // line, and a Ctrl-Z with everything after it. Empty for a new quiz.
    SourceLine unreadTail;
    // What an unedited save writes differently from the file read, in
    // Russian for the editor to show: only a block the file left open
    // (DocumentTopic::closedByEnd). Empty when an unedited save writes the
    // bytes read, and once a save has written it.
    std::vector<std::string> notesOnSave;
};

// Reads the bytes of a task file for editing, and keeps them for its lines
// (SourceLine) and for what follows the last topic (unreadTail). The topics
// are those the program reads from the same bytes, with every text whole.
// Written back unedited, the document gives the same bytes, but where a
// block was left open (DocumentTopic::closedByEnd). Never throws for any
// content.
TaskDocument readTaskDocument(std::string bytes);

// The format the user chose for the document (a «Сохранить как…» in another
// encoding or with other line ends): every line is written in it.
void chooseFormat(TaskDocument& document, const TaskFileFormat& format);

// What a write gives: the bytes, the format used, and where each topic's
// lines stand in the written bytes, as the reader for authors reports them,
// so that a problem the checks find on a line of the written bytes can be
// shown on its topic or item.
struct WrittenTaskFile {
    std::string bytes;
    // The document's format, or the one the writer moved to: UTF-8 when a
    // text lacks from Windows-1251 or when the Windows-1251 bytes would read
    // as UTF-8; a byte order mark when a first text would otherwise lose its
    // own.
    TaskFileFormat format;
    std::vector<TopicLines> lines;
    // Why the format differs from the document's own, in Russian for the
    // editor to show; empty for a new quiz, whose format the writer picks.
    std::vector<std::string> formatNotes;
};

// Where a line of a written file stands: its topic, and its item when it
// is one of the topic's item lines (not its name, picture or "#" line).
struct DocumentPlace {
    std::size_t topic = 0;
    std::optional<std::size_t> item;

    bool operator==(const DocumentPlace&) const = default;
};

// The place of the 1-based `line` among `lines` (as WrittenTaskFile gives
// them), or nothing for a line before the first topic.
std::optional<DocumentPlace> placeOfLine(const std::vector<TopicLines>& lines, std::size_t line);

// Writes a document whose texts are valid UTF-8 and pass refusedText (and
// its questions refusedQuestion). Reading the bytes back, for editing or
// for the program, gives the document's topics; an unchanged line keeps its
// bytes and, while `lineEndsAsRead`, its line end; every block ends with
// its "#" line; the unread tail follows the last block as it was read.
WrittenTaskFile writeTaskDocument(const TaskDocument& document);

// The document as a save wrote it in `written`: its format is the one
// written, and the blocks the file left open are closed.
void markSaved(TaskDocument& document, const WrittenTaskFile& written);

// What a save of the document would change that the user did not edit,
// for the editor to ask about before it writes.
struct UneditedChanges {
    // The names of the topics whose blocks the file left open
    // (DocumentTopic::closedByEnd): the save adds their "#" line.
    std::vector<std::string> closedTopics;
    // The format the save would write in when it is not the document's own
    // (see WrittenTaskFile::format), with the writer's notes on why.
    std::optional<TaskFileFormat> format;
    std::vector<std::string> formatNotes;
    // When the move is to UTF-8 because texts hold characters Windows-1251
    // lacks: the first kMostLackingListed of them, each once, in the order
    // they stand, and whether there are more.
    std::vector<std::string> lackingCharacters;
    bool moreLacking = false;
    // True when one of them stands in a picture name, which names a file
    // and so cannot be written with another character in its place.
    bool lackingInPictureName = false;

    static constexpr std::size_t kMostLackingListed = 10;

    bool none() const { return closedTopics.empty() && !format; }
};

// What a save would change beyond the edits: blocks closed, and a move to
// another format. A new quiz, whose format the writer picks, never moves.
// Writes the document only when its texts may read otherwise in its own
// format, which an unedited Windows-1251 file with a character above 0x7F
// never does.
UneditedChanges uneditedChanges(const TaskDocument& document);

// The characters of a UTF-8 text that Windows-1251 lacks, each once, in the
// order they stand, the first `most` of them (U+FFFD, written as the byte
// the code page leaves undefined, is not one of them).
std::vector<std::string> lackingFromWindows1251(std::string_view utf8, std::size_t most = 32);

// Texts the editor refuses as they are typed, with the reason in Russian,
// or nothing when the text may be held. Any text: a line end, or Ctrl-Z,
// which ends the file. A question also: a "-", where its line would split.
std::optional<std::string> refusedQuestion(std::string_view text);
std::optional<std::string> refusedText(std::string_view text);  // answers, names, picture names

}  // namespace trainer
