/*
 * Presents one topic of an edited quiz as a table model that keeps no copy of the texts. Reads go
 * through cell to the quiz, and setData passes an accepted text to it. The constructor turns the
 * quiz's signals into the model's notifications, ignoring item signals for topics other than the
 * one shown. When the topics themselves are about to change, the model resets to no topic, and
 * setTopic must be called again before it shows rows.
 */
#include "screens/ItemsTableModel.h"

#include "content/Records.h"
#include "content/TaskFileRules.h"
#include "content/TextCodec.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <utility>

namespace trainer {
namespace {

constexpr int kMostCharactersShown = 300;

}  // namespace

ItemsTableModel::ItemsTableModel(EditedQuiz& quiz, QObject* parent) : QAbstractTableModel(parent), quiz_(quiz)
{
    // Each begin call must be matched by its end call, so both signals of a pair are tested
    // against the same topic. The last row is inclusive: 3 rows inserted at row 5 are announced as
    // 5 to 7.
    connect(&quiz_, &EditedQuiz::itemsAboutToBeInserted, this, [this](int topic, int row, int count) {
        if (topic == topic_)
            beginInsertRows({}, row, row + count - 1);
    });
    connect(&quiz_, &EditedQuiz::itemsInserted, this, [this](int topic) {
        if (topic == topic_)
            endInsertRows();
    });
    connect(&quiz_, &EditedQuiz::itemsAboutToBeRemoved, this, [this](int topic, int row, int count) {
        if (topic == topic_)
            beginRemoveRows({}, row, row + count - 1);
    });
    connect(&quiz_, &EditedQuiz::itemsRemoved, this, [this](int topic) {
        if (topic == topic_)
            endRemoveRows();
    });
    connect(&quiz_, &EditedQuiz::itemChanged, this, [this](int topic, int row) {
        // The signal names only the row, so both of its cells are announced.
        if (topic == topic_)
            emit dataChanged(index(row, QuestionColumn), index(row, AnswerColumn));
    });
    // Topics added, removed or moved: the topic shown is chosen again.
    connect(&quiz_, &EditedQuiz::topicsAboutToChange, this, [this] { setTopic(-1); });
}

// The problems are keyed by row of the topic shown until now, so they are dropped with it;
// setProblems has to come after this call.
void ItemsTableModel::setTopic(int topic)
{
    beginResetModel();
    topic_ = topic;
    problems_.clear();
    endResetModel();
}

void ItemsTableModel::setProblems(std::map<int, QStringList> problems)
{
    if (problems == problems_)
        return;
    problems_ = std::move(problems);
    // Every row is announced, since rows that lost their problems must be redrawn as well as those
    // that gained some. An empty table has no last row to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, AnswerColumn));
}

int ItemsTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows. The topic is tested before the quiz
    // is asked, because -1 is not an index into it.
    return parent.isValid() || topic_ < 0 ? 0 : quiz_.itemCount(topic_);
}

int ItemsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QString ItemsTableModel::cell(int row, int column, std::size_t characters) const
{
    // The row is not checked here; data does that before it calls.
    const DocumentItem& item = quiz_.topic(topic_).items[static_cast<std::size_t>(row)];
    return QString::fromStdString(column == QuestionColumn ? item.questionStart(characters)
                                                           : item.answerStart(characters));
}

QVariant ItemsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || topic_ < 0 || index.row() >= rowCount())
        return {};
    const auto problems = problems_.find(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // A cell shows the start of a text too long to see whole, so that
        // drawing it does not decode or lay out the rest; its editor has it
        // all. One character more tells whether there is more.
        QString text = cell(index.row(), index.column(), kMostCharactersShown + 1);
        // A plain text of 300 letters is shown whole; one of 301 or more arrives as 301 and is
        // shown as 300 and the ellipsis.
        if (text.size() > kMostCharactersShown)
            text = text.left(kMostCharactersShown) + QStringLiteral("…");
        return text;
    }
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::DecorationRole:
        // The icon goes in the question column alone, so a row has one mark; the problem texts are
        // given for both cells.
        if (index.column() == QuestionColumn && problems != problems_.end())
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        QStringList lines;
        // The whole text is read here, not the shortened one on display, because the limit applies
        // to all of it.
        const std::string text = cell(index.row(), index.column()).toStdString();
        // The user's text is put in last, so that a "%1" inside it is not taken as the place for
        // another argument.
        if (text::utf8Length(text) > kShortTextLength)
            lines << QStringLiteral("Программа оставит первые %1 символов: «%2»")
                         .arg(kShortTextLength)
                         .arg(QString::fromStdString(std::string(taskfile::keptShortText(text))));
        if (problems != problems_.end())
            lines << problems->second;
        if (lines.isEmpty())
            return {};
        return lines.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

QVariant ItemsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == QuestionColumn ? QStringLiteral("Вопрос") : QStringLiteral("Ответ");
}

Qt::ItemFlags ItemsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool ItemsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || topic_ < 0)
        return false;
    const std::string text = value.toString().toStdString();
    const bool question = index.column() == QuestionColumn;
    // A reason means refusal: the quiz is left untouched, the reason goes out by signal, and false
    // tells the view that nothing was set.
    if (const auto reason = question ? refusedQuestion(text) : refusedText(text)) {
        emit refused(QString::fromStdString(*reason));
        return false;
    }
    // No dataChanged is emitted here; it comes from the handler of the quiz's itemChanged.
    quiz_.setItemText(topic_, index.row(), question ? EditedQuiz::Field::Question : EditedQuiz::Field::Answer, text);
    return true;
}

}  // namespace trainer
