#pragma once

#include "screens/EditedQuiz.h"

#include <QAbstractListModel>
#include <QStringList>

#include <map>

namespace trainer {

// The topics of an edited quiz by name, in quiz order, for a list view. A
// topic the checks found problems in carries a mark and their texts.
class TopicListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TopicListModel(EditedQuiz& quiz, QObject* parent = nullptr);

    // The problems found, by topic: replaces the ones before.
    void setProblems(std::map<int, QStringList> problems);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    EditedQuiz& quiz_;
    std::map<int, QStringList> problems_;
};

}  // namespace trainer
