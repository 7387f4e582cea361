#include "screens/EditedQuiz.h"

#include "content/QuizFileLocator.h"
#include "content/RegularFile.h"
#include "pictures/FeedbackPictures.h"
#include "pictures/PictureNames.h"
#include "screens/HistoryActions.h"
#include "screens/PictureImport.h"
#include "screens/SafeFileWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUndoCommand>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <sys/stat.h>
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

QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QByteArray digestOf(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256);
}

// How long the editor's lock is tried, as a settings file's: a lock that
// cannot be had never holds the editor up.
constexpr int kEditorLockWaitMs = 200;

// True when nothing is named `path`, links not followed.
bool isMissing(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) != 0 && errno == ENOENT;
}

// True when the two files hold the same bytes.
bool sameBytes(const QString& one, const QString& other)
{
    if (QFileInfo(one).size() != QFileInfo(other).size())
        return false;
    QFile a(one);
    QFile b(other);
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll()
           && a.error() == QFileDevice::NoError && b.error() == QFileDevice::NoError;
}

// The Qt resource that holds the sample's copy of a quiz window picture.
QString samplePicture(const FeedbackPictureFacts& picture)
{
    return QStringLiteral(":/new-quiz/") + relativePicturePath(picture.file).section(QLatin1Char('/'), -1);
}

}  // namespace

// The files and folders a save makes where there were none, so that a save
// that fails removes them again.
class MadeFiles {
public:
    // Makes the folder `path` with the folders above it that are missing,
    // noting each one made. An empty text when it is there, else the reason.
    QString makeFolder(const QString& path)
    {
        std::vector<QString> missing;
        for (QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); isMissing(folder);
             folder = QFileInfo(folder).absolutePath()) {
            missing.push_back(folder);
            if (QFileInfo(folder).absolutePath() == folder)
                break;
        }
        if (!QDir().mkpath(path))
            return QStringLiteral("не создаётся папка %1").arg(QDir::toNativeSeparators(path));
        folders_.insert(folders_.end(), missing.rbegin(), missing.rend());
        return {};
    }
    // Notes the file `path` when nothing has that name yet: the write about
    // to come makes it.
    void noteIfMissing(const QString& path)
    {
        if (isMissing(path))
            files_.push_back(path);
    }
    void note(const QString& path) { files_.push_back(path); }
    // Removes the files noted, then the folders noted, deepest first, when
    // they are empty.
    void removeAll()
    {
        for (const QString& file : files_)
            QFile::remove(file);
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            QDir().rmdir(*folder);
        files_.clear();
        folders_.clear();
    }

private:
    std::vector<QString> files_;
    std::vector<QString> folders_;
};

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
    takeLock();
}

EditedQuiz::~EditedQuiz() = default;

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
        edited->diskDigest_ = digestOf(*bytes);
        edited->document_ = readTaskDocument(std::move(*bytes));
        edited->hasFile_ = true;
    }
    edited->takeLock();
    return edited;
}

void EditedQuiz::takeLock()
{
    lock_.reset();
    otherEditor_.reset();
    if (!location_)
        return;
    const QString name = fromPath(location_->taskFile) + QStringLiteral(".lock");
    // A lock name that is a link or anything but a regular file is left
    // alone, as a settings file's lock is.
    struct stat entry {};
    if (::lstat(QFile::encodeName(name).constData(), &entry) == 0 && !S_ISREG(entry.st_mode))
        return;
    auto lock = std::make_unique<QLockFile>(name);
    // A lock is stale only when its editor is gone from this computer, not
    // after a time: an editor stays open for hours.
    lock->setStaleLockTime(0);
    if (lock->tryLock(kEditorLockWaitMs)) {
        lock_ = std::move(lock);
        return;
    }
    // A folder that cannot be written takes no lock; the check at save
    // still holds there.
    if (lock->error() != QLockFile::LockFailedError)
        return;
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock->getLockInfo(&pid, &host, &program))
        otherEditor_ = QStringLiteral("программа %1, компьютер %2, процесс %3")
                           .arg(program.isEmpty() ? QStringLiteral("?") : program,
                                host.isEmpty() ? QStringLiteral("?") : host)
                           .arg(pid);
    else
        otherEditor_ = QStringLiteral("кем, не известно");
}

void EditedQuiz::releaseLock()
{
    lock_.reset();
}

bool EditedQuiz::changedOnDisk() const
{
    if (!location_)
        return false;
    try {
        const std::optional<std::string> bytes = taskFileBytes(location_->taskFile);
        return bytes && digestOf(*bytes) != diskDigest_;
    } catch (const TaskFileError&) {
        return false;
    }
}

void EditedQuiz::reload()
{
    std::optional<std::string> bytes = taskFileBytes(location_->taskFile);
    if (!bytes)
        throw TaskFileError(ENOENT);
    const QByteArray digest = digestOf(*bytes);
    TaskDocument document = readTaskDocument(std::move(*bytes));
    history_.clear();
    emit topicsAboutToChange();
    document_ = std::move(document);
    diskDigest_ = digest;
    hasFile_ = true;
    formatNotes_.clear();
    emit topicsChanged();
    emit changed();
    emit placeTouched(topicCount() > 0 ? 0 : -1, -1);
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
    push(field == Field::Question ? QStringLiteral("изменение вопроса") : QStringLiteral("изменение ответа"),
         [=, this] { putItemText(topic, row, field, text); }, [=, this] { putItemText(topic, row, field, old); });
}

void EditedQuiz::insertItems(int topic, int row, std::vector<DocumentItem> items, RowsFrom from)
{
    if (items.empty())
        return;
    const int count = static_cast<int>(items.size());
    QString name;
    switch (from) {
    case RowsFrom::New:
        name = count == 1 ? QStringLiteral("новая строка") : rowsStepName(QStringLiteral("добавление"), count);
        break;
    case RowsFrom::Paste:
        name = rowsStepName(QStringLiteral("вставка"), count);
        break;
    case RowsFrom::Import:
        name = rowsStepName(QStringLiteral("импорт"), count);
        break;
    }
    push(
        name, [=, this] { putItems(topic, row, items); }, [=, this] { takeItems(topic, row, count); });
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
        rowsStepName(QStringLiteral("удаление"), static_cast<int>(rows.size())),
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
        QStringLiteral("перемещение строки"), [=] { move(row, to); }, [=] { move(to, row); });
}

void EditedQuiz::insertTopic(int index, DocumentTopic topic)
{
    push(
        QStringLiteral("новая тема"), [=, this] { putTopic(index, topic); }, [=, this] { takeTopic(index); });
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
        QStringLiteral("удаление темы"), [=, this] { takeTopic(index); }, [=, this] { putTopic(index, removed); });
}

void EditedQuiz::renameTopic(int index, const std::string& name)
{
    const std::string old = topic(index).name;
    if (old == name)
        return;
    // Consecutive renames of one topic merge; the key tells topics apart.
    push(
        QStringLiteral("переименование темы"), [=, this] { putTopicName(index, name); },
        [=, this] { putTopicName(index, old); }, 1000000 + index);
}

void EditedQuiz::setTopicPicture(int index, const std::string& picture)
{
    const std::string old = topic(index).picture;
    if (old == picture)
        return;
    push(
        picture.empty() ? QStringLiteral("удаление картинки темы") : QStringLiteral("картинка темы"), [=, this] { putTopicPicture(index, picture); },
        [=, this] { putTopicPicture(index, old); });
}

void EditedQuiz::moveTopic(int index, int to)
{
    if (index == to)
        return;
    const auto move = [this](int from, int into) { putTopic(into, takeTopic(from)); };
    push(
        QStringLiteral("перемещение темы"), [=] { move(index, to); }, [=] { move(to, index); });
}

QString EditedQuiz::save()
{
    MadeFiles made;
    QString error = write(made);
    if (!error.isEmpty())
        made.removeAll();
    return error;
}

QString EditedQuiz::write(MadeFiles& made)
{
    const WrittenTaskFile written = writeTaskDocument(document_);
    const QString taskFile = fromPath(location_->taskFile);
    const QString folder = fromPath(location_->pictureRoot);
    if (QString error = made.makeFolder(folder); !error.isEmpty())
        return error;
    // A new quiz's pictures go first, so that the task file is written
    // only once everything it needs is there.
    if (isNew()) {
        const QuizFileLocator locator(location_->pictureRoot);
        for (const FeedbackPictureFacts& picture : kFeedbackPictures) {
            const auto found = locator.locate(picture.file);
            if (found && QFileInfo(fromPath(*found)).isFile())
                continue;
            // A name that is there but no picture (a link to nothing, a
            // folder) is written to, and the writer refuses it.
            const QString target = found ? fromPath(*found) : QDir(folder).filePath(relativePicturePath(picture.file));
            if (QString error = made.makeFolder(QFileInfo(target).absolutePath()); !error.isEmpty())
                return error;
            made.noteIfMissing(target);
            if (QString error = copyWholeFile(samplePicture(picture), target, folder); !error.isEmpty())
                return QStringLiteral("картинка %1: %2").arg(QDir::toNativeSeparators(QDir(folder).relativeFilePath(target)),
                                                           error);
        }
    }
    made.noteIfMissing(taskFile);
    // The written bytes are handed over where they are, not copied.
    const QByteArray bytes = QByteArray::fromRawData(written.bytes.data(), static_cast<qsizetype>(written.bytes.size()));
    QString keepingNote;
    if (QString error = writeWholeFileInside(folder, taskFile, bytes, &keepingNote); !error.isEmpty())
        return error;
    keepingNote_ = keepingNote;
    formatNotes_ = written.formatNotes;
    hasFile_ = true;
    diskDigest_ = digestOf(written.bytes);
    markSaved(document_, written);
    history_.setClean();
    // A quiz whose folder the save made takes its lock now.
    if (!lock_ && !otherEditor_)
        takeLock();
    return {};
}

QString EditedQuiz::bringPictures(const QuizLocation& from, MadeFiles& made, std::vector<int>& renamed)
{
    const QuizFileLocator source(from.pictureRoot);
    const QuizFileLocator into(location_->pictureRoot);
    const QString folder = fromPath(location_->pictureRoot);
    const QString pictureFolder = QDir(folder).filePath(QStringLiteral("basa"));
    // A picture line another topic has already brought, and its new name.
    std::map<std::string, std::string> brought;
    const auto copy = [&](const std::filesystem::path& picture, const std::string& name) {
        const QString target = QDir(folder).filePath(relativePicturePath(name));
        if (QString error = made.makeFolder(QFileInfo(target).absolutePath()); !error.isEmpty())
            return error;
        made.noteIfMissing(target);
        if (QString error = copyWholeFile(fromPath(picture), target, folder); !error.isEmpty())
            return QStringLiteral("картинка %1: %2").arg(QDir::toNativeSeparators(relativePicturePath(name)), error);
        return QString();
    };
    for (int index = 0; index < topicCount(); ++index) {
        const std::string picture = topic(index).picture;
        if (picture.empty())
            continue;
        if (const auto known = brought.find(picture); known != brought.end()) {
            if (known->second != picture) {
                document_.topics[static_cast<std::size_t>(index)].picture = known->second;
                renamed.push_back(index);
            }
            continue;
        }
        const std::string name = "basa\\" + picture;
        const auto found = source.locate(name);
        if (!found)
            continue;
        const auto there = into.locate(name);
        if (!there) {
            if (QString error = copy(*found, name); !error.isEmpty())
                return error;
            brought[picture] = picture;
            continue;
        }
        if (sameBytes(fromPath(*found), fromPath(*there))) {
            brought[picture] = picture;
            continue;
        }
        // Another picture of that name: the topic's own goes in beside it.
        if (QString error = made.makeFolder(pictureFolder); !error.isEmpty())
            return error;
        const ImportedPicture imported = importPicture(fromPath(*found), pictureFolder);
        if (!imported.error.isEmpty())
            return QStringLiteral("картинка %1: %2").arg(QDir::toNativeSeparators(relativePicturePath(name)),
                                                       imported.error);
        if (imported.written)
            made.note(QDir(pictureFolder).filePath(QString::fromStdString(imported.name)));
        brought[picture] = imported.name;
        document_.topics[static_cast<std::size_t>(index)].picture = imported.name;
        renamed.push_back(index);
    }
    for (const FeedbackPictureFacts& picture : kFeedbackPictures) {
        const auto found = source.locate(picture.file);
        if (!found || into.locate(picture.file))
            continue;
        if (QString error = copy(*found, picture.file); !error.isEmpty())
            return error;
    }
    return {};
}

QString EditedQuiz::saveAs(const QuizLocation& where, const std::optional<TaskFileFormat>& format)
{
    const std::optional<QuizLocation> old = location_;
    const TaskDocument oldDocument = document_;
    const bool moved = !old || old->taskFile != where.taskFile;
    location_ = where;
    if (format)
        chooseFormat(document_, *format);
    MadeFiles made;
    std::vector<int> renamed;
    QString error;
    if (old && old->pictureRoot != where.pictureRoot)
        error = bringPictures(*old, made, renamed);
    if (error.isEmpty())
        error = write(made);
    if (!error.isEmpty()) {
        made.removeAll();
        location_ = old;
        document_ = oldDocument;
        return error;
    }
    if (moved)
        takeLock();
    for (int index : renamed)
        emit topicChanged(index);
    return {};
}

}  // namespace trainer
