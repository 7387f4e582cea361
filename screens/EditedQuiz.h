#pragma once

#include "content/QuizLocation.h"
#include "content/TaskDocument.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLockFile;

namespace trainer {

class MadeFiles;

// A quiz open in the quiz editor: its document, where it is saved, and the
// history of its edits. Every change goes through the edit functions below,
// each one step of the history that undo takes back and redo does again;
// the views follow the signals. Texts are UTF-8 and kept whole. An edit's
// texts must pass refusedText (a question also refusedQuestion): the
// editor refuses the others as they are typed.
//
// While it is open, a quiz that has a folder is locked for editing: a lock
// file beside its task file ("1.txt.lock"), which another editor, in this
// program or another, finds; the lock goes with the object, or at
// releaseLock. A lock left by an editor that crashed on this computer is
// taken over.
class EditedQuiz : public QObject {
    Q_OBJECT

public:
    enum class Field { Question, Answer };
    // Where inserted rows come from, which names their step: «новая
    // строка», «вставка 4 строк», «импорт 12 строк».
    enum class RowsFrom { New, Paste, Import };

    // A new quiz with no topics, saved in `folder` (nothing: the folder is
    // asked for on the first save).
    explicit EditedQuiz(std::optional<std::filesystem::path> folder = std::nullopt, QObject* parent = nullptr);
    ~EditedQuiz() override;

    // The quiz at `quiz` read for editing, or a new quiz saved there when
    // its task file does not exist. Throws TaskFileError (a
    // NamedTaskFileError when the quiz has a shown name) when the task file
    // exists and cannot be read.
    static std::unique_ptr<EditedQuiz> open(const QuizLocation& quiz);

    const TaskDocument& document() const { return document_; }
    const DocumentTopic& topic(int index) const { return document_.topics[static_cast<std::size_t>(index)]; }
    int topicCount() const { return static_cast<int>(document_.topics.size()); }
    int itemCount(int topic) const { return static_cast<int>(this->topic(topic).items.size()); }
    // Where the quiz is saved; nothing for a new quiz whose folder is not
    // chosen yet.
    const std::optional<QuizLocation>& location() const { return location_; }
    // True for a quiz that has never been saved.
    bool isNew() const { return !hasFile_; }
    QUndoStack& history() { return history_; }
    // True for a new quiz, and for one edited since it was read or last
    // saved: a save has something to write.
    bool hasUnsavedChanges() const { return isNew() || !history_.isClean(); }

    // True when the task file holds other bytes than the ones this editor
    // read or last saved there; for a new quiz, when a task file has
    // appeared where it is to be saved. A task file that has gone, or that
    // cannot be read, is no change: nothing in it can be lost by a save.
    bool changedOnDisk() const;
    // Reads the task file again, as open does; the edits and their history
    // go. Throws TaskFileError when it cannot be read, and nothing changes.
    void reload();

    // Who else has the quiz open for editing, found when it was opened or
    // saved somewhere else: the program, computer and process as the other
    // editor's lock names them, in Russian for the user; nothing when no
    // other editor holds its lock.
    const std::optional<QString>& otherEditor() const { return otherEditor_; }
    // Gives the lock back, when this editor holds it.
    void releaseLock();

    // Edits, each one step of the history, named for the «Правка» menu
    // («изменение вопроса», «удаление 2 строк», «переименование темы», …).
    // Rows and indexes must exist, but for insertions, which take one past
    // the last.
    void setItemText(int topic, int row, Field field, const std::string& text);
    void insertItems(int topic, int row, std::vector<DocumentItem> items, RowsFrom from);
    // `rows` in any order, each once.
    void removeItems(int topic, std::vector<int> rows);
    void moveItem(int topic, int row, int to);
    void insertTopic(int index, DocumentTopic topic);
    // Several topics from `index` on, one step named `what`.
    void insertTopics(int index, std::vector<DocumentTopic> topics, const QString& what);
    void removeTopic(int index);
    // Typed one character after another into the same topic, renames are
    // one step.
    void renameTopic(int index, const std::string& name);
    void setTopicPicture(int index, const std::string& picture);
    void moveTopic(int index, int to);

    // Writes the task file to the location, whole or not at all (see
    // writeWholeFile), and for a quiz saved for the first time the quiz
    // window's pictures into its basa folder where it has none. Nothing is
    // written out of the quiz folder through a link. A save that fails
    // leaves nothing it made behind: no picture, file or folder. Returns an
    // empty text when saved, else the reason in Russian. Needs a location.
    QString save();
    // Saves at `where` from now on, in `format` when one is given, else in
    // the quiz's own (a new quiz: the one the writer picks); pictures the
    // quiz names and the new folder lacks are copied there from the old
    // one. Where the new folder has another picture of a topic's picture
    // name, the topic's picture is copied under a new name, which its
    // picture line takes. Nothing changes when it fails, and nothing it
    // made is left behind.
    QString saveAs(const QuizLocation& where, const std::optional<TaskFileFormat>& format);
    // What the writer noted on the last save about the format it moved to.
    const std::vector<std::string>& formatNotes() const { return formatNotes_; }
    // What the last save could not keep of the task file on disk (see
    // writeWholeFile), in Russian; empty when it kept all.
    const QString& keepingNote() const { return keepingNote_; }

signals:
    void itemsAboutToBeInserted(int topic, int row, int count);
    void itemsInserted(int topic, int row, int count);
    void itemsAboutToBeRemoved(int topic, int row, int count);
    void itemsRemoved(int topic, int row, int count);
    void itemChanged(int topic, int row);
    void topicsAboutToChange();
    void topicsChanged();
    void topicChanged(int topic);
    // After any change to the document, done, undone or redone.
    void changed();
    // Where the change just done, undone or redone took place: a topic,
    // and a row of its items or -1 for the topic itself.
    void placeTouched(int topic, int row);

private:
    class Step;

    // Writes the quiz at its location, noting in `made` what it makes.
    QString write(MadeFiles& made);
    // Copies the pictures the quiz names from `from` into the folder of
    // the location, noting in `made` what it makes, and gives a topic
    // whose picture name is another picture there the name of its copy;
    // the indexes of such topics go into `renamed`.
    QString bringPictures(const QuizLocation& from, MadeFiles& made, std::vector<int>& renamed);
    void takeLock();

    void push(const QString& text, std::function<void()> redo, std::function<void()> undo, int mergeKey = -1);

    // The changes the steps make.
    void putItems(int topic, int row, const std::vector<DocumentItem>& items);
    std::vector<DocumentItem> takeItems(int topic, int row, int count);
    void putItemText(int topic, int row, Field field, const std::string& text);
    void putTopic(int index, DocumentTopic topic);
    DocumentTopic takeTopic(int index);
    void putTopicName(int index, const std::string& name);
    void putTopicPicture(int index, const std::string& picture);

    TaskDocument document_;
    std::optional<QuizLocation> location_;
    std::vector<std::string> formatNotes_;
    bool hasFile_ = false;
    // A digest of the task file's bytes as read or last saved; nothing
    // while the quiz has no file.
    std::optional<QByteArray> diskDigest_;
    QString keepingNote_;
    std::unique_ptr<QLockFile> lock_;
    std::optional<QString> otherEditor_;
    QUndoStack history_;
};

}  // namespace trainer
