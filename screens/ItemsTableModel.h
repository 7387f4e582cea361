#pragma once

#include "screens/EditedQuiz.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstddef>
#include <map>
#include <string>

namespace trainer {

// The items of one topic of an edited quiz as a table of two columns,
// «Вопрос» and «Ответ», for a view to show and edit in place. Rows come
// from the document as the view asks for them; an edit goes to the quiz as
// one step of its history, and a text the quiz refuses is not taken. A
// row the checks found problems on carries a mark and their texts, and a
// text longer than the program keeps tells where it will be cut.
class ItemsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { QuestionColumn, AnswerColumn };

    explicit ItemsTableModel(EditedQuiz& quiz, QObject* parent = nullptr);

    // The topic shown, or -1 for none.
    int topic() const { return topic_; }
    void setTopic(int topic);
    // The problems of the topic shown, by row: replaces the ones before.
    void setProblems(std::map<int, QStringList> problems);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A text was not taken, for the reason given.
    void refused(const QString& reason);

private:
    // The first `characters` characters of a cell's text, by default all.
    QString cell(int row, int column, std::size_t characters = std::string::npos) const;

    EditedQuiz& quiz_;
    int topic_ = -1;
    std::map<int, QStringList> problems_;
};

}  // namespace trainer
