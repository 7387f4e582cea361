#include "screens/EditedQuiz.h"

#include "content/QuizFileLocator.h"
#include "content/RegularFile.h"
#include "pictures/FeedbackPictures.h"
#include "pictures/PictureNames.h"
#include "screens/PictureImport.h"
#include "screens/SafeFileWriter.h"

#include <QDir>
#include <QUndoCommand>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace trainer {
namespace {

// The bytes of the task file at `path`, or nothing when there is no file
// of that name. Throws TaskFileError when it cannot be read.
std::optional<std::string> taskFileBytes(const std::filesystem::path& path)
{
    RegularFile file(path, kMaxTaskFileBytes);
    if (!file.isOpen()) {
        if (file.error() == ENOENT)
            return std::nullopt;
        throw TaskFileError(file.error());
    }
    // Read through a buffer and appended, so that the room made for the file
    // is not filled with zeros first.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file.size()));
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const long count = file.read(buffer.data(), buffer.size());
        if (count < 0)
            throw TaskFileError(file.error());
        if (count == 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        if (bytes.size() > static_cast<std::size_t>(kMaxTaskFileBytes))
            throw TaskFileError(EFBIG);
    }
    return bytes;
}

// A picture name from a task file ("basa\x.bmp") as a path below the quiz
// folder.
QString relativePicturePath(const std::string& name)
{
    return QString::fromStdString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The Qt resource that holds the sample's copy of a quiz window picture.
QString samplePicture(const FeedbackPictureFacts& picture)
{
    return QStringLiteral(":/new-quiz/") + relativePicturePath(picture.file).section(QLatin1Char('/'), -1);
}

}  // namespace

// One step of the history: what it does and what takes it back. Steps with
// the same merge key that follow each other become one, which keeps the
// first step's undo and the last one's redo.
class EditedQuiz::Step : public QUndoCommand {
public:
    Step(const QString& text, std::function<void()> redo, std::function<void()> undo, int mergeKey)
        : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo)), mergeKey_(mergeKey)
    {
    }

    void redo() override { redo_(); }
    void undo() override { undo_(); }
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        redo_ = static_cast<const Step*>(other)->redo_;
        return true;
    }

private:
    std::function<void()> redo_;
    std::function<void()> undo_;
    int mergeKey_;
};

EditedQuiz::EditedQuiz(std::optional<std::filesystem::path> folder, QObject* parent) : QObject(parent)
{
    if (folder)
        location_ = quizInFolder(*folder);
}

std::unique_ptr<EditedQuiz> EditedQuiz::open(const QuizLocation& quiz)
{
    auto edited = std::make_unique<EditedQuiz>();
    edited->location_ = quiz;
    std::optional<std::string> bytes;
    try {
        bytes = taskFileBytes(quiz.taskFile);
    } catch (const TaskFileError& error) {
        if (quiz.shownName.empty())
            throw;
        throw NamedTaskFileError(quiz.shownName, error);
    }
    if (bytes) {
        edited->document_ = readTaskDocument(std::move(*bytes));
        edited->hasFile_ = true;
    }
    return edited;
}

void EditedQuiz::push(const QString& text, std::function<void()> redo, std::function<void()> undo, int mergeKey)
{
    history_.push(new Step(text, std::move(redo), std::move(undo), mergeKey));
}

void EditedQuiz::putItems(int topic, int row, const std::vector<DocumentItem>& items)
{
    auto& list = document_.topics[static_cast<std::size_t>(topic)].items;
    const int count = static_cast<int>(items.size());
    emit itemsAboutToBeInserted(topic, row, count);
    list.insert(list.begin() + row, items.begin(), items.end());
    emit itemsInserted(topic, row, count);
    emit changed();
    emit placeTouched(topic, row);
}

std::vector<DocumentItem> EditedQuiz::takeItems(int topic, int row, int count)
{
    auto& list = document_.topics[static_cast<std::size_t>(topic)].items;
    emit itemsAboutToBeRemoved(topic, row, count);
    std::vector<DocumentItem> taken(std::make_move_iterator(list.begin() + row),
                                    std::make_move_iterator(list.begin() + row + count));
    list.erase(list.begin() + row, list.begin() + row + count);
    emit itemsRemoved(topic, row, count);
    emit changed();
    emit placeTouched(topic, std::min(row, static_cast<int>(list.size()) - 1));
    return taken;
}

void EditedQuiz::putItemText(int topic, int row, Field field, const std::string& text)
{
    DocumentItem& item = document_.topics[static_cast<std::size_t>(topic)].items[static_cast<std::size_t>(row)];
    if (field == Field::Question)
        item.setQuestion(text);
    else
        item.setAnswer(text);
    emit itemChanged(topic, row);
    emit changed();
    emit placeTouched(topic, row);
}

void EditedQuiz::putTopic(int index, DocumentTopic topic)
{
    emit topicsAboutToChange();
    document_.topics.insert(document_.topics.begin() + index, std::move(topic));
    emit topicsChanged();
    emit changed();
    emit placeTouched(index, -1);
}

DocumentTopic EditedQuiz::takeTopic(int index)
{
    emit topicsAboutToChange();
    DocumentTopic taken = std::move(document_.topics[static_cast<std::size_t>(index)]);
    document_.topics.erase(document_.topics.begin() + index);
    emit topicsChanged();
    emit changed();
    emit placeTouched(std::min(index, topicCount() - 1), -1);
    return taken;
}

void EditedQuiz::putTopicName(int index, const std::string& name)
{
    document_.topics[static_cast<std::size_t>(index)].name = name;
    emit topicChanged(index);
    emit changed();
    emit placeTouched(index, -1);
}

void EditedQuiz::putTopicPicture(int index, const std::string& picture)
{
    document_.topics[static_cast<std::size_t>(index)].picture = picture;
    emit topicChanged(index);
    emit changed();
    emit placeTouched(index, -1);
}

void EditedQuiz::setItemText(int topic, int row, Field field, const std::string& text)
{
    const DocumentItem& item = this->topic(topic).items[static_cast<std::size_t>(row)];
    const std::string old = field == Field::Question ? item.question() : item.answer();
    if (old == text)
        return;
    push(field == Field::Question ? QStringLiteral("Изменение вопроса") : QStringLiteral("Изменение ответа"),
         [=, this] { putItemText(topic, row, field, text); }, [=, this] { putItemText(topic, row, field, old); });
}

void EditedQuiz::insertItems(int topic, int row, std::vector<DocumentItem> items, const QString& what)
{
    if (items.empty())
        return;
    const int count = static_cast<int>(items.size());
    push(
        what, [=, this] { putItems(topic, row, items); }, [=, this] { takeItems(topic, row, count); });
}

void EditedQuiz::removeItems(int topic, std::vector<int> rows)
{
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    std::vector<DocumentItem> removed;
    for (int row : rows)
        removed.push_back(this->topic(topic).items[static_cast<std::size_t>(row)]);
    push(
        rows.size() == 1 ? QStringLiteral("Удаление строки") : QStringLiteral("Удаление строк"),
        [=, this] {
            for (auto row = rows.rbegin(); row != rows.rend(); ++row)
                takeItems(topic, *row, 1);
        },
        [=, this] {
            for (std::size_t i = 0; i < rows.size(); ++i)
                putItems(topic, rows[i], {removed[i]});
        });
}

void EditedQuiz::moveItem(int topic, int row, int to)
{
    if (row == to)
        return;
    const auto move = [this, topic](int from, int into) {
        std::vector<DocumentItem> item = takeItems(topic, from, 1);
        putItems(topic, into, item);
    };
    push(
        QStringLiteral("Перемещение строки"), [=] { move(row, to); }, [=] { move(to, row); });
}

void EditedQuiz::insertTopic(int index, DocumentTopic topic)
{
    push(
        QStringLiteral("Новая тема"), [=, this] { putTopic(index, topic); }, [=, this] { takeTopic(index); });
}

void EditedQuiz::insertTopics(int index, std::vector<DocumentTopic> topics, const QString& what)
{
    if (topics.empty())
        return;
    push(
        what,
        [=, this] {
            for (std::size_t i = 0; i < topics.size(); ++i)
                putTopic(index + static_cast<int>(i), topics[i]);
        },
        [=, this] {
            for (std::size_t i = topics.size(); i-- > 0;)
                takeTopic(index + static_cast<int>(i));
        });
}

void EditedQuiz::removeTopic(int index)
{
    const DocumentTopic removed = topic(index);
    push(
        QStringLiteral("Удаление темы"), [=, this] { takeTopic(index); }, [=, this] { putTopic(index, removed); });
}

void EditedQuiz::renameTopic(int index, const std::string& name)
{
    const std::string old = topic(index).name;
    if (old == name)
        return;
    // Consecutive renames of one topic merge; the key tells topics apart.
    push(
        QStringLiteral("Название темы"), [=, this] { putTopicName(index, name); },
        [=, this] { putTopicName(index, old); }, 1000000 + index);
}

void EditedQuiz::setTopicPicture(int index, const std::string& picture)
{
    const std::string old = topic(index).picture;
    if (old == picture)
        return;
    push(
        QStringLiteral("Картинка темы"), [=, this] { putTopicPicture(index, picture); },
        [=, this] { putTopicPicture(index, old); });
}

void EditedQuiz::moveTopic(int index, int to)
{
    if (index == to)
        return;
    const auto move = [this](int from, int into) { putTopic(into, takeTopic(from)); };
    push(
        QStringLiteral("Перемещение темы"), [=] { move(index, to); }, [=] { move(to, index); });
}

QString EditedQuiz::save()
{
    const WrittenTaskFile written = writeTaskDocument(document_);
    const QString taskFile = QString::fromStdString(location_->taskFile.string());
    const QString folder = QString::fromStdString(location_->pictureRoot.string());
    if (!QDir().mkpath(folder))
        return QStringLiteral("не создаётся папка %1").arg(QDir::toNativeSeparators(folder));
    // The written bytes are handed over where they are, not copied.
    const QByteArray bytes = QByteArray::fromRawData(written.bytes.data(), static_cast<qsizetype>(written.bytes.size()));
    if (QString error = writeWholeFile(taskFile, bytes); !error.isEmpty())
        return error;
    if (isNew()) {
        const QuizFileLocator locator(location_->pictureRoot);
        for (const FeedbackPictureFacts& picture : kFeedbackPictures) {
            if (locator.locate(picture.file))
                continue;
            const QString target = QDir(folder).filePath(relativePicturePath(picture.file));
            if (QString error = copyWholeFile(samplePicture(picture), target); !error.isEmpty())
                return error;
        }
    }
    formatNotes_ = written.formatNotes;
    hasFile_ = true;
    document_.format = written.format;
    document_.formatChosen = true;
    document_.mixedLineEnds = false;
    document_.notesOnSave.clear();
    history_.setClean();
    return {};
}

QString EditedQuiz::saveAs(const QuizLocation& where, const std::optional<TaskFileFormat>& format)
{
    const std::optional<QuizLocation> old = location_;
    const TaskDocument oldDocument = document_;
    location_ = where;
    if (format) {
        document_.format = *format;
        document_.formatChosen = true;
    }
    if (old && old->pictureRoot != where.pictureRoot) {
        const QuizFileLocator from(old->pictureRoot);
        const QuizFileLocator into(where.pictureRoot);
        std::vector<std::string> names;
        for (const DocumentTopic& topic : document_.topics)
            names.push_back("basa\\" + topic.picture);
        for (const FeedbackPictureFacts& picture : kFeedbackPictures)
            names.emplace_back(picture.file);
        for (const std::string& name : names) {
            const auto source = from.locate(name);
            if (!source || into.locate(name))
                continue;
            const QString target =
                QDir(QString::fromStdString(where.pictureRoot.string())).filePath(relativePicturePath(name));
            if (QString error = copyWholeFile(QString::fromStdString(source->string()), target); !error.isEmpty()) {
                location_ = old;
                document_ = oldDocument;
                return error;
            }
        }
    }
    QString error = save();
    if (!error.isEmpty()) {
        location_ = old;
        document_ = oldDocument;
        return error;
    }
    return {};
}

}  // namespace trainer
