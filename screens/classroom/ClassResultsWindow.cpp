/*
 * Shows the attempts found in a results folder as three linked tables and keeps adding what later
 * looks find. A timer starts looks on a one-thread pool; when one ends, the GUI thread merges its
 * new attempts, rebuilds the filter boxes if something was added, and refills the tables. The rows
 * of the main table are kept beside its model in the same order, and the row chosen there decides
 * what the two lower tables show. The boxes have to be filled before the tables, which read the
 * filter from them. Copying, saving and printing all take the main table as filtered.
 */
#include "screens/classroom/ClassResultsWindow.h"

#include "screens/ResultsPrint.h"
#include "screens/SafeFileWriter.h"
#include "screens/classroom/TextTableModel.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace trainer {
namespace {

// How long closing waits for a look that hangs on a network folder.
constexpr int kExitWaitMs = 300;

std::chrono::year_month_day today()
{
    const QDate date = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year(date.year()), std::chrono::month(unsigned(date.month())),
                                       std::chrono::day(unsigned(date.day()))};
}

QString dayText(std::chrono::year_month_day day)
{
    return QDate(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())))
        .toString(QStringLiteral("dd.MM.yyyy"));
}

// The key of a day in the day box. filter() parses it back as an ISO date, so the two formats have
// to change together. It also goes into the file name offered for saving.
QString dayKey(std::chrono::year_month_day day)
{
    return QDate(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day()))).toString(Qt::ISODate);
}

QTableView* makeTable(QWidget* parent, TextTableModel* model, const QString& name)
{
    auto* view = new QTableView(parent);
    // The selection model comes with the model, so the constructor can connect to it only after
    // this call.
    view->setModel(model);
    view->setAccessibleName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
    return view;
}

// Folder names, topics, pupils' names and error texts end up in these labels; plain text keeps Qt
// from taking a "<" in them for markup.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// folder_ is declared before reader_, so it is already set when the reader is made from it; the
// parameter `folder` has been moved from by then.
ClassResultsWindow::ClassResultsWindow(QString folder, QWidget* parent)
    : QWidget(parent), folder_(std::move(folder)),
      reader_(std::make_shared<ClassFolderReader>(folder_.toStdString())), pool_(new QThreadPool),
      quizBox_(new QComboBox(this)), classBox_(new QComboBox(this)), dayBox_(new QComboBox(this)),
      rowsModel_(new TextTableModel(this)), attemptsModel_(new TextTableModel(this)),
      missedModel_(new TextTableModel(this))
{
    // With a single thread, two looks cannot use the shared reader at the same time.
    pool_->setMaxThreadCount(1);
    setWindowTitle(QStringLiteral("Итоги класса — %1").arg(QDir::toNativeSeparators(folder_)));
    setAccessibleName(QStringLiteral("Итоги класса"));
    resize(1000, 700);

    quizBox_->setAccessibleName(QStringLiteral("Викторина"));
    classBox_->setAccessibleName(QStringLiteral("Класс"));
    dayBox_->setAccessibleName(QStringLiteral("День"));
    auto* filters = new QHBoxLayout;
    const auto addFilter = [&](const QString& caption, QComboBox* box) {
        QLabel* label = plainLabel(caption, this);
        label->setBuddy(box);
        filters->addWidget(label);
        filters->addWidget(box, 1);
    };
    addFilter(QStringLiteral("&Викторина:"), quizBox_);
    addFilter(QStringLiteral("&Класс:"), classBox_);
    addFilter(QStringLiteral("&День:"), dayBox_);

    rowsView_ = makeTable(this, rowsModel_, QStringLiteral("Ученики и темы"));
    attemptsView_ = makeTable(this, attemptsModel_, QStringLiteral("Попытки ученика"));
    missedView_ = makeTable(this, missedModel_, QStringLiteral("Вопросы, в которых ошибались чаще всего"));
    skippedLabel_ = plainLabel(QStringLiteral("Читаю папку…"), this);
    attemptsTitle_ = plainLabel(QStringLiteral("Попытки ученика: выберите строку"), this);
    missedTitle_ = plainLabel(QStringLiteral("Вопросы темы, в которых класс ошибался чаще всего"), this);

    auto* copy = new QPushButton(QStringLiteral("Копи&ровать"), this);
    auto* save = new QPushButton(QStringLiteral("&Сохранить CSV…"), this);
    auto* print = new QPushButton(QStringLiteral("&Печать…"), this);
    connect(copy, &QPushButton::clicked, this, &ClassResultsWindow::copyTable);
    connect(save, &QPushButton::clicked, this, &ClassResultsWindow::saveTable);
    connect(print, &QPushButton::clicked, this, &ClassResultsWindow::printPreview);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(skippedLabel_, 1);
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addWidget(print);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* attemptsBox = new QVBoxLayout;
    attemptsBox->addWidget(attemptsTitle_);
    attemptsBox->addWidget(attemptsView_);
    auto* missedBox = new QVBoxLayout;
    missedBox->addWidget(missedTitle_);
    missedBox->addWidget(missedView_);
    lowerLayout->addLayout(attemptsBox, 3);
    lowerLayout->addLayout(missedBox, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(rowsView_, 3);
    layout->addLayout(buttons);
    layout->addWidget(lower, 2);

    for (QComboBox* box : {quizBox_, classBox_, dayBox_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            // Clearing and filling a box changes its index several times; without this check each
            // change would refill the tables from half-filled filters.
            if (!filling_)
                refill();
        });
    connect(rowsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ClassResultsWindow::rowChosen);
    connect(&watcher_, &QFutureWatcher<FolderLook>::finished, this, &ClassResultsWindow::lookEnded);
    connect(&timer_, &QTimer::timeout, this, &ClassResultsWindow::lookNow);
    timer_.start(kLookInterval);

    // The question asked unless setSavePathQuestion puts another in its place. An empty answer
    // means that the user cancelled.
    askSavePath_ = [](QWidget& window, const QString& offered) {
        return QFileDialog::getSaveFileName(&window, QStringLiteral("Сохранить итоги класса"), offered,
                                            QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)"));
    };
    // The headers and filters are there at once, before the folder has been read. The first look
    // is started by hand, because the timer fires only after a whole kLookInterval.
    fillFilters();
    refill();
    lookNow();
}

ClassResultsWindow::~ClassResultsWindow()
{
    // From here on nothing may call back into the window: the timer starts no further look, and a
    // look that ends during the wait below no longer reaches lookEnded.
    timer_.stop();
    watcher_.disconnect(this);
    // The destructor of QThreadPool waits for its threads without a limit, so the pool is deleted
    // only once it is idle. If a look still hangs after kExitWaitMs, the pool is left behind and
    // closing goes on.
    if (pool_->waitForDone(kExitWaitMs))
        delete pool_;
}

const TextTable& ClassResultsWindow::pupilTable() const
{
    return rowsModel_->table();
}

const TextTable& ClassResultsWindow::attemptTable() const
{
    return attemptsModel_->table();
}

const TextTable& ClassResultsWindow::missedTable() const
{
    return missedModel_->table();
}

QString ClassResultsWindow::skippedLine() const
{
    return skippedLabel_->text();
}

void ClassResultsWindow::lookNow()
{
    // A look at a slow folder can outlast the timer's interval. That tick is then dropped, not
    // queued, and a later one looks again.
    if (watcher_.isRunning())
        return;
    // The task holds its own share of the reader and does not capture `this`, so a look that
    // outlives the window still has a reader to work with.
    watcher_.setFuture(QtConcurrent::run(pool_, [reader = reader_] { return reader->lookAgain(); }));
}

void ClassResultsWindow::lookEnded()
{
    FolderLook look = watcher_.result();
    skipped_ = look.skipped;
    // A look without an error clears the problem of the one before.
    folderProblem_ = look.error ? QString::fromLocal8Bit(look.error->c_str()) : QString();
    // When a look brings nothing new, the filled tables are left alone, so the teacher's scroll
    // position and chosen row stay. The boxes come before refill(), which reads them.
    const bool grew = results_.add(std::move(look.newAttempts)) > 0;
    if (grew)
        fillFilters();
    if (grew || rowsModel_->table().empty())
        refill();

    // This count comes from results_ and not from the rows shown, so the filters do not change it.
    QString line = QStringLiteral("Попыток: %1").arg(results_.size());
    if (skipped_.total() > 0) {
        QStringList why;
        if (skipped_.notAttempts)
            why << QStringLiteral("не итоги: %1").arg(skipped_.notAttempts);
        if (skipped_.cutShort)
            why << QStringLiteral("оборваны: %1").arg(skipped_.cutShort);
        if (skipped_.tooLarge)
            why << QStringLiteral("слишком велики: %1").arg(skipped_.tooLarge);
        if (skipped_.newer)
            why << QStringLiteral("из новой версии программы: %1").arg(skipped_.newer);
        line += QStringLiteral(" · пропущено файлов: %1 (%2)").arg(skipped_.total()).arg(why.join(QStringLiteral(", ")));
    }
    if (!folderProblem_.isEmpty())
        line += QStringLiteral(" · папка не читается: %1").arg(folderProblem_);
    skippedLabel_->setText(line);
    emit looked();
}

void ClassResultsWindow::fillFilters()
{
    filling_ = true;
    // Rebuilds one box and keeps its choice by key, since positions shift as entries are added.
    // `preferred` counts only while the box is still empty, which is at the first fill. The entry
    // for everything goes last with an empty key, and a choice that is no longer listed falls back
    // to it.
    const auto refillBox = [](QComboBox* box, const QString& all, const std::vector<std::pair<QString, QString>>& items,
                              const QString& preferred) {
        const QString chosen = box->count() > 0 ? box->currentData().toString() : preferred;
        box->clear();
        for (const auto& [text, key] : items)
            box->addItem(text, key);
        box->addItem(all, QString());
        const int at = box->findData(chosen);
        box->setCurrentIndex(at >= 0 ? at : box->count() - 1);
    };
    std::vector<std::pair<QString, QString>> quizzes, classes, days;
    for (const std::string& quiz : results_.quizzes())
        quizzes.emplace_back(QString::fromStdString(quiz), QString::fromStdString(quiz));
    // The "=" sets pupils without a class apart from the entry for all classes, whose key is
    // empty: class "5A" gets the key "=5A" and no class gets "=".
    for (const std::string& className : results_.classes())
        classes.emplace_back(className.empty() ? QStringLiteral("(без класса)") : QString::fromStdString(className),
                             QStringLiteral("=") + QString::fromStdString(className));
    const std::chrono::year_month_day now = today();
    // Today is listed even when it has no attempts, so that the first fill can choose it. The
    // other days follow from the newest back, and today is passed over there so that it does not
    // appear twice.
    days.emplace_back(QStringLiteral("Сегодня, %1").arg(dayText(now)), dayKey(now));
    const std::set<std::chrono::year_month_day> found = results_.days();
    for (auto day = found.rbegin(); day != found.rend(); ++day)
        if (*day != now)
            days.emplace_back(dayText(*day), dayKey(*day));
    refillBox(quizBox_, QStringLiteral("Все викторины"), quizzes, QString());
    refillBox(classBox_, QStringLiteral("Все классы"), classes, QString());
    refillBox(dayBox_, QStringLiteral("Все дни"), days, dayKey(now));
    filling_ = false;
}

// Turns the keys of the three boxes into a filter. The empty key of an entry for everything leaves
// its field unset, so that field does not narrow the results.
AttemptFilter ClassResultsWindow::filter() const
{
    AttemptFilter filter;
    const QString quiz = quizBox_->currentData().toString();
    if (!quiz.isEmpty())
        filter.quiz = quiz.toStdString();
    const QString className = classBox_->currentData().toString();
    // Cuts off the "=" that fillFilters put in front: "=5A" gives "5A", and "=" alone gives an
    // empty name that is still set, which asks for pupils without a class.
    if (!className.isEmpty())
        filter.className = className.mid(1).toStdString();
    // The empty key of all days parses to an invalid date, so no day is set.
    const QDate day = QDate::fromString(dayBox_->currentData().toString(), Qt::ISODate);
    if (day.isValid())
        filter.day = std::chrono::year_month_day{std::chrono::year(day.year()), std::chrono::month(unsigned(day.month())),
                                                 std::chrono::day(unsigned(day.day()))};
    return filter;
}

void ClassResultsWindow::refill()
{
    // Row numbers shift when attempts arrive or a filter changes, so the chosen row is remembered
    // by class, pupil, quiz and topic. This has to happen before rows_ is replaced. With no row
    // chosen the key stays empty and matches nothing, because the key of a real row holds at least
    // three line breaks.
    const int chosen = rowsView_->currentIndex().row();
    const std::string chosenKey = chosen >= 0 && chosen < static_cast<int>(rows_.size())
                                      ? rows_[std::size_t(chosen)].className + "\n" + rows_[std::size_t(chosen)].pupil +
                                            "\n" + rows_[std::size_t(chosen)].quiz + "\n" +
                                            rows_[std::size_t(chosen)].topic
                                      : std::string();
    rows_ = results_.rows(filter());
    TextTable table{{"Ученик", "Класс", "Викторина", "Тема", "Ошибок: последняя", "Ошибок: лучшая", "Попыток"}};
    int again = -1;
    for (const PupilTopicRow& row : rows_) {
        if (row.className + "\n" + row.pupil + "\n" + row.quiz + "\n" + row.topic == chosenKey)
            again = static_cast<int>(table.size() - 1);
        // A row without a last result gets an empty cell, one without a best result a dash.
        table.push_back({row.pupil, row.className, row.quiz, row.topic, row.last ? resultText(*row.last) : "",
                         row.best ? resultText(*row.best) : "—", std::to_string(row.attempts)});
    }
    rowsModel_->setTable(std::move(table));
    rowsView_->resizeColumnsToContents();
    if (again >= 0)
        rowsView_->setCurrentIndex(rowsModel_->index(again, 0));
    // Needed whether or not a row was restored: with none the lower tables have to be emptied, and
    // with the same one they have to take in new attempts and the present filter.
    rowChosen();
}

void ClassResultsWindow::rowChosen()
{
    const int chosen = rowsView_->currentIndex().row();
    // The row is -1 when nothing is chosen. The upper bound keeps the index within rows_, which is
    // replaced before the model is.
    if (chosen < 0 || chosen >= static_cast<int>(rows_.size())) {
        attemptsModel_->setTable({});
        missedModel_->setTable({});
        attemptsTitle_->setText(QStringLiteral("Попытки ученика: выберите строку"));
        return;
    }
    const PupilTopicRow& row = rows_[static_cast<std::size_t>(chosen)];
    // The lower tables use the same filter as the main one, so they cover the same quiz, class and
    // day.
    const AttemptFilter admitted = filter();
    TextTable attempts{{"Начало", "Конец", "Викторина", "Тема", "Режим", "Ошибок", "Компьютер"}};
    for (const AttemptRecord* record : results_.attemptsOf(row.pupil, row.className, admitted))
        attempts.push_back({startTimeText(record->attempt.started), startTimeText(record->attempt.ended),
                            record->quiz, record->attempt.topic, record->attempt.modeName, resultText(*record),
                            record->machine});
    attemptsModel_->setTable(std::move(attempts));
    attemptsView_->resizeColumnsToContents();
    attemptsTitle_->setText(QStringLiteral("Попытки ученика %1").arg(QString::fromStdString(row.pupil)));

    TextTable missed{{"Вопрос", "Верный ответ", "Ошиблись", "Отвечали"}};
    // The pupil is not passed here: the questions are counted over the attempts at this quiz and
    // topic that the filter admits, not just those of the pupil chosen.
    for (const MissedQuestion& question : results_.mostMissed(row.quiz, row.topic, admitted))
        missed.push_back({question.question, question.rightAnswer, std::to_string(question.missed),
                          std::to_string(question.asked)});
    missedModel_->setTable(std::move(missed));
    missedView_->resizeColumnsToContents();
    missedTitle_->setText(QStringLiteral("Вопросы темы «%1», в которых класс ошибался чаще всего")
                              .arg(QString::fromStdString(row.topic)));
}

void ClassResultsWindow::copyTable() const
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(tabSeparatedText(pupilTable())));
}

// Returns false both when the user cancels, which shows no message, and when writing fails, which
// shows a warning with the reason.
bool ClassResultsWindow::saveTable()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or not yet created; the dialog then starts in the home
    // folder.
    const QString start = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    const QString offered = QDir(start).filePath(QStringLiteral("итоги-класса-%1.csv").arg(dayKey(today())));
    const QString path = askSavePath_(*this, offered);
    if (path.isEmpty())
        return false;
    const QString failure = writeWholeFile(path, QByteArray::fromStdString(csvText(pupilTable())));
    if (failure.isEmpty())
        return true;
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Не удалось сохранить итоги в файл «%1»: %2")
                             .arg(QDir::toNativeSeparators(path), failure));
    return false;
}

void ClassResultsWindow::printPreview()
{
    // Declared before the preview, which keeps a pointer to it, so it is destroyed after the
    // preview.
    QPrinter printer(QPrinter::HighResolution);
    const std::string title = "Итоги класса, " + dayText(today()).toStdString();
    printer.setDocName(QString::fromStdString(title));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Печать итогов класса"));
    // The preview asks for painting again when its settings change, and the table is read at that
    // moment. Looks go on while the dialog is open, so a repaint can show newer rows; the title is
    // a copy and stays.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, title](QPrinter* target) { printTable(title, pupilTable(), *target); });
    preview.exec();
}

}  // namespace trainer
