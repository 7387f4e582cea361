/*
 * Presents the quiz's topics to a view without copying them: names are read from the quiz when
 * asked for, and just the problems are stored here, keyed by row. The quiz's signals drive resets
 * and row updates.
 */
#include "screens/TopicListModel.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <utility>

namespace trainer {

TopicListModel::TopicListModel(EditedQuiz& quiz, QObject* parent) : QAbstractListModel(parent), quiz_(quiz)
{
    // The reset opens before the topics move and closes in topicsChanged, so the quiz must send
    // the two as a pair. Problems are dropped because their row numbers may then mean other
    // topics.
    connect(&quiz_, &EditedQuiz::topicsAboutToChange, this, [this] {
        beginResetModel();
        problems_.clear();
    });
    connect(&quiz_, &EditedQuiz::topicsChanged, this, [this] { endResetModel(); });
    connect(&quiz_, &EditedQuiz::topicChanged, this, [this](int topic) {
        emit dataChanged(index(topic), index(topic));
    });
}

void TopicListModel::setProblems(std::map<int, QStringList> problems)
{
    if (problems == problems_)
        return;
    problems_ = std::move(problems);
    // The whole range is announced, since a mark may have left one row and come to another.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

int TopicListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : quiz_.topicCount();
}

QVariant TopicListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto problems = problems_.find(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const QString name = QString::fromStdString(quiz_.topic(index.row()).name);
        return name.isEmpty() ? QStringLiteral("(без названия)") : name;
    }
    case Qt::DecorationRole:
        if (problems != problems_.end())
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (problems != problems_.end())
            return problems->second.join(QLatin1Char('\n'));
        return {};
    default:
        return {};
    }
}

}  // namespace trainer
