#include "screens/QuizEditor.h"

#include "content/DelimitedText.h"
#include "pictures/FeedbackPictures.h"
#include "pictures/PictureError.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureSizes.h"
#include "pictures/TopicPicture.h"
#include "screens/Accessibility.h"
#include "screens/FocusRing.h"
#include "screens/FormSetup.h"
#include "screens/ItemsTableModel.h"
#include "screens/PictureImport.h"
#include "screens/ScreenFit.h"
#include "screens/TaskTextValidator.h"
#include "screens/ToolkitSettings.h"
#include "screens/TopicListModel.h"

#include <QAction>
#include <QApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <utility>

namespace trainer {
namespace {

// How long the checks wait after an edit, so that typing is not slowed.
constexpr int kCheckDelayMs = 250;
// The most problems the panel lists one by one; the rest are counted.
constexpr std::size_t kMostProblemsListed = 500;
// The size a topic picture is shown at in the main window.
constexpr QSize kTopicPictureSize(230, 115);

// The rows a message about rows left out names; the rest it counts.
constexpr std::size_t kRowsLeftNamed = 5;

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The bytes `text` takes in UTF-8, counted without converting it.
std::size_t utf8Size(const QString& text)
{
    std::size_t bytes = 0;
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        // A surrogate pair's two units make one four-byte character.
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : unit.isSurrogate() ? 2 : 3;
    }
    return bytes;
}

// Why pasted or imported text was refused, for the user.
QString delimitedRefusalText(DelimitedRefusal refusal)
{
    switch (refusal) {
    case DelimitedRefusal::TooLarge:
        return QStringLiteral("в нём больше %1 МБ, больше, чем вмещает файл заданий.")
            .arg(kMostDelimitedBytes / (1024 * 1024));
    case DelimitedRefusal::NotText:
        break;
    }
    return QStringLiteral("это не текст: в нём есть нулевые байты или управляющие знаки, или он не в кодировке "
                          "UTF-8 и не в Windows-1251. Сохраните таблицу как CSV или как текст с табуляциями.");
}

QPushButton* button(const QString& text, QWidget* parent, const QString& name)
{
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    return made;
}

// Gives `view` the key `key`, which calls `slot` of `editor` while the
// view has the focus.
void onKey(QWidget& view, Qt::Key key, QuizEditor* editor, void (QuizEditor::*slot)())
{
    auto* action = new QAction(&view);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, editor, slot);
    view.addAction(action);
}

// The formats «Сохранить как…» offers, with their names.
struct NamedFormat {
    const char* name;
    TaskFileFormat format;
};
const NamedFormat kFormats[] = {
    {"Windows-1251, концы строк CR LF (как в Windows)", {TaskFileEncoding::Windows1251, false, LineEnd::CrLf, true}},
    {"Windows-1251, концы строк LF", {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}},
    {"UTF-8, концы строк CR LF", {TaskFileEncoding::Utf8, false, LineEnd::CrLf, true}},
    {"UTF-8, концы строк LF", {TaskFileEncoding::Utf8, false, LineEnd::Lf, true}},
    {"UTF-8 с меткой BOM, концы строк CR LF", {TaskFileEncoding::Utf8, true, LineEnd::CrLf, true}},
};

std::optional<QuizEditor::SaveAsAnswer> askSaveAs(QWidget& window, const EditedQuiz& quiz)
{
    guardToolkitSettings();
    QString start = QDir::homePath();
    if (quiz.location())
        start = fromUtf8(quiz.location()->pictureRoot.string());
    const QString folder = QFileDialog::getExistingDirectory(&window, QStringLiteral("Папка викторины"), start,
                                                             QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return std::nullopt;
    QStringList names;
    names << (quiz.isNew() ? QStringLiteral("Выбрать по тексту: Windows-1251 с CR LF, если хватает её букв, иначе UTF-8")
                           : QStringLiteral("Как сейчас"));
    for (const NamedFormat& format : kFormats)
        names << QString::fromUtf8(format.name);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(&window, QStringLiteral("Сохранить как"),
                                                 QStringLiteral("Кодировка и концы строк файла заданий:"), names, 0,
                                                 false, &ok);
    if (!ok)
        return std::nullopt;
    QuizEditor::SaveAsAnswer answer{folder, std::nullopt};
    for (const NamedFormat& format : kFormats)
        if (chosen == QString::fromUtf8(format.name))
            answer.format = format.format;
    return answer;
}

}  // namespace

QuizEditor::Questions QuizEditor::dialogs()
{
    Questions questions;
    questions.saveAs = askSaveAs;
    questions.picture = [](QWidget& window) {
        guardToolkitSettings();
        return QFileDialog::getOpenFileName(&window, QStringLiteral("Картинка"), QDir::homePath(),
                                            QStringLiteral("Картинки (*.bmp *.png *.jpg *.jpeg *.BMP *.PNG *.JPG "
                                                           "*.JPEG)"),
                                            nullptr, QFileDialog::DontUseNativeDialog);
    };
    questions.table = [](QWidget& window) {
        guardToolkitSettings();
        return QFileDialog::getOpenFileName(&window, QStringLiteral("Импорт вопросов"), QDir::homePath(),
                                            QStringLiteral("Таблицы (*.csv *.tsv *.txt *.CSV *.TSV *.TXT)"), nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
    questions.saveChanges = [](QWidget& window) {
        return QMessageBox::question(&window, QStringLiteral("Редактор викторины"),
                                     QStringLiteral("Сохранить изменения?"),
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save);
    };
    questions.confirm = [](QWidget& window, const QString& text) {
        return QMessageBox::question(&window, QStringLiteral("Редактор викторины"), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    return questions;
}

QuizEditor::QuizEditor(std::unique_ptr<EditedQuiz> quiz, ErrorReporter& reporter, QWidget* parent)
    : QMainWindow(parent), quiz_(std::move(quiz)), reporter_(reporter), questions_(dialogs())
{
    setObjectName(QStringLiteral("quizEditor"));
    check_ = std::make_shared<DocumentCheck>(
        quiz_->location() ? std::optional(quiz_->location()->pictureRoot) : std::nullopt);

    topicModel_ = new TopicListModel(*quiz_, this);
    itemModel_ = new ItemsTableModel(*quiz_, this);

    auto* sides = new QSplitter(Qt::Horizontal);
    sides->addWidget(makeTopicSide());
    sides->addWidget(makeItemSide());
    sides->setStretchFactor(1, 1);
    auto* whole = new QSplitter(Qt::Vertical);
    whole->addWidget(sides);
    whole->addWidget(makeProblemPanel());
    whole->setStretchFactor(0, 1);
    whole->setSizes({520, 130});
    setCentralWidget(whole);
    makeActions();
    useMenuBarFromKeyboard(*menuBar());
    statusBar();

    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(kCheckDelayMs);
    connect(&checkTimer_, &QTimer::timeout, this, &QuizEditor::startCheck);
    connect(&checkWatcher_, &QFutureWatcher<std::vector<DocumentProblem>>::finished, this,
            &QuizEditor::checkFinished);
    connect(quiz_.get(), &EditedQuiz::changed, this, &QuizEditor::scheduleCheck);
    connect(quiz_.get(), &EditedQuiz::placeTouched, this, &QuizEditor::goTo);
    connect(quiz_.get(), &EditedQuiz::topicChanged, this, [this](int topic) {
        if (topic == currentTopic())
            showTopic(topic);
    });
    connect(&quiz_->history(), &QUndoStack::cleanChanged, this, &QuizEditor::updateTitle);
    connect(itemModel_, &ItemsTableModel::refused, this, &QuizEditor::tell);

    resize(1000, 700);
    updateTitle();
    showFocusRing(*this);
    keepInsideScreen(*this);
    if (quiz_->topicCount() > 0)
        goTo(0, -1);
    else
        showTopic(-1);
    // The first checks run once the window is up.
    checkTimer_.start();
    topicsView_->setFocus();
}

QuizEditor::~QuizEditor()
{
    // The views and their models read the quiz, which as a member goes
    // before the window's children would: they go first.
    delete takeCentralWidget();
    delete itemModel_;
    delete topicModel_;
}

void QuizEditor::setQuestions(Questions questions)
{
    questions_ = std::move(questions);
}

void QuizEditor::makeActions()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction* save = file->addAction(QStringLiteral("&Сохранить"), this, [this] { this->save(); });
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = file->addAction(QStringLiteral("Сохранить &как…"), this, [this] { this->saveAs(); });
    saveAs->setObjectName(QStringLiteral("saveAsAction"));
    saveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    file->addSeparator();
    QAction* play = file->addAction(QStringLiteral("&Проверить в тренажёре"), this, &QuizEditor::playInTrainer);
    play->setObjectName(QStringLiteral("playAction"));
    play->setShortcut(QKeySequence(Qt::Key_F5));
    file->addSeparator();
    QMenu* feedback = file->addMenu(QStringLiteral("Картинки &окна вопросов"));
    for (std::size_t i = 0; i < std::size(kFeedbackPictures); ++i) {
        QAction* replace = feedback->addAction(QStringLiteral("Заменить: %1…").arg(fromUtf8(kFeedbackPictures[i].role)),
                                               this, [this, i] { replaceFeedbackPicture(i); });
        replace->setObjectName(QStringLiteral("feedbackPictureAction%1").arg(i));
    }
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Закрыть"), this, &QWidget::close);
    close->setShortcut(QKeySequence::Close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    QAction* undo = quiz_->history().createUndoAction(this, QStringLiteral("&Отменить"));
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = quiz_->history().createRedoAction(this, QStringLiteral("&Повторить"));
    redo->setObjectName(QStringLiteral("redoAction"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction* paste = edit->addAction(QStringLiteral("&Вставить строки из таблицы"), this,
                                     &QuizEditor::pasteFromClipboard);
    paste->setObjectName(QStringLiteral("pasteRowsAction"));
    // Ctrl+V pastes rows while the table has the focus and no cell is being
    // edited; a cell's editor takes its own Ctrl+V first.
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    itemsView_->addAction(paste);
    QAction* import = edit->addAction(QStringLiteral("&Импорт из CSV или TSV…"), this,
                                      &QuizEditor::askAndImportTable);
    import->setObjectName(QStringLiteral("importAction"));
}

QWidget* QuizEditor::makeTopicSide()
{
    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    auto* label = new QLabel(QStringLiteral("&Темы"), side);
    topicsView_ = new QListView(side);
    topicsView_->setObjectName(QStringLiteral("topicsView"));
    topicsView_->setModel(topicModel_);
    topicsView_->setAccessibleName(QStringLiteral("Темы"));
    topicsView_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Marks of problems no taller than a line of text.
    const int mark = topicsView_->fontMetrics().height();
    topicsView_->setIconSize(QSize(mark, mark));
    label->setBuddy(topicsView_);
    readCurrentItemOnFocus(*topicsView_);
    connect(topicsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showTopic(current.isValid() ? current.row() : -1); });

    auto* add = button(QStringLiteral("Добавить тему"), side, QStringLiteral("addTopicButton"));
    auto* remove = button(QStringLiteral("Удалить тему"), side, QStringLiteral("removeTopicButton"));
    auto* up = button(QStringLiteral("Выше"), side, QStringLiteral("topicUpButton"));
    auto* down = button(QStringLiteral("Ниже"), side, QStringLiteral("topicDownButton"));
    up->setAccessibleName(QStringLiteral("Тему выше"));
    down->setAccessibleName(QStringLiteral("Тему ниже"));
    connect(add, &QPushButton::clicked, this, &QuizEditor::addTopic);
    connect(remove, &QPushButton::clicked, this, &QuizEditor::removeTopic);
    connect(up, &QPushButton::clicked, this, [this] { moveTopic(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveTopic(1); });

    // Insert and Delete in the list add and remove topics.
    onKey(*topicsView_, Qt::Key_Insert, this, &QuizEditor::addTopic);
    onKey(*topicsView_, Qt::Key_Delete, this, &QuizEditor::removeTopic);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    auto* moves = new QHBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    layout->addWidget(label);
    layout->addWidget(topicsView_, 1);
    layout->addLayout(buttons);
    layout->addLayout(moves);
    return side;
}

QWidget* QuizEditor::makeItemSide()
{
    itemSide_ = new QWidget;
    auto* layout = new QVBoxLayout(itemSide_);

    auto* nameLabel = new QLabel(QStringLiteral("&Название темы:"), itemSide_);
    nameEdit_ = new QLineEdit(itemSide_);
    nameEdit_->setObjectName(QStringLiteral("topicNameEdit"));
    nameEdit_->setAccessibleName(QStringLiteral("Название темы"));
    auto* nameRule = new TaskTextValidator(TaskTextValidator::Kind::Text, nameEdit_);
    connect(nameRule, &TaskTextValidator::refused, this, &QuizEditor::tell);
    nameEdit_->setValidator(nameRule);
    nameLabel->setBuddy(nameEdit_);
    connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (currentTopic() >= 0)
            quiz_->renameTopic(currentTopic(), text.toStdString());
    });

    picturePreview_ = new QLabel(itemSide_);
    picturePreview_->setObjectName(QStringLiteral("picturePreview"));
    picturePreview_->setFixedSize(kTopicPictureSize);
    picturePreview_->setFrameShape(QFrame::Box);
    picturePreview_->setAlignment(Qt::AlignCenter);
    picturePreview_->setScaledContents(true);
    auto* pictureLabel = new QLabel(QStringLiteral("&Картинка темы:"), itemSide_);
    pictureName_ = new QLineEdit(itemSide_);
    pictureName_->setObjectName(QStringLiteral("pictureNameEdit"));
    pictureName_->setReadOnly(true);
    pictureName_->setAccessibleName(QStringLiteral("Картинка темы"));
    pictureLabel->setBuddy(pictureName_);
    auto* choose = button(QStringLiteral("Выбрать картинку…"), itemSide_, QStringLiteral("choosePictureButton"));
    connect(choose, &QPushButton::clicked, this, &QuizEditor::choosePicture);

    auto* itemsLabel = new QLabel(QStringLiteral("&Вопросы и ответы:"), itemSide_);
    itemsView_ = new QTableView(itemSide_);
    itemsView_->setObjectName(QStringLiteral("itemsView"));
    itemsView_->setAccessibleName(QStringLiteral("Вопросы и ответы темы"));
    itemsView_->setModel(itemModel_);
    auto* delegate = new ItemCellDelegate(itemsView_);
    connect(delegate, &ItemCellDelegate::refused, this, &QuizEditor::tell);
    itemsView_->setItemDelegate(delegate);
    itemsView_->setIconSize(QSize(itemsView_->fontMetrics().height(), itemsView_->fontMetrics().height()));
    itemsView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    itemsView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    itemsView_->verticalHeader()->setDefaultSectionSize(itemsView_->fontMetrics().height() + 8);
    itemsView_->setSelectionBehavior(QAbstractItemView::SelectItems);
    itemsView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    itemsView_->setTabKeyNavigation(false);
    itemsLabel->setBuddy(itemsView_);
    readCurrentItemOnFocus(*itemsView_);

    // Insert and Delete in the table add and remove rows.
    onKey(*itemsView_, Qt::Key_Insert, this, &QuizEditor::addRow);
    onKey(*itemsView_, Qt::Key_Delete, this, &QuizEditor::removeRows);

    auto* add = button(QStringLiteral("Добавить строку"), itemSide_, QStringLiteral("addRowButton"));
    auto* remove = button(QStringLiteral("Удалить строки"), itemSide_, QStringLiteral("removeRowsButton"));
    auto* up = button(QStringLiteral("Выше"), itemSide_, QStringLiteral("rowUpButton"));
    auto* down = button(QStringLiteral("Ниже"), itemSide_, QStringLiteral("rowDownButton"));
    auto* import = button(QStringLiteral("Импорт CSV…"), itemSide_, QStringLiteral("importButton"));
    up->setAccessibleName(QStringLiteral("Строку выше"));
    down->setAccessibleName(QStringLiteral("Строку ниже"));
    connect(add, &QPushButton::clicked, this, &QuizEditor::addRow);
    connect(remove, &QPushButton::clicked, this, &QuizEditor::removeRows);
    connect(up, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(import, &QPushButton::clicked, this, &QuizEditor::askAndImportTable);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameEdit_, 1);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(pictureLabel);
    pictureColumn->addWidget(pictureName_);
    pictureColumn->addWidget(choose);
    pictureColumn->addStretch(1);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(picturePreview_);
    pictureRow->addLayout(pictureColumn, 1);
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* each : {add, remove, up, down, import})
        rowButtons->addWidget(each);
    rowButtons->addStretch(1);
    layout->addLayout(nameRow);
    layout->addLayout(pictureRow);
    layout->addWidget(itemsLabel);
    layout->addWidget(itemsView_, 1);
    layout->addLayout(rowButtons);
    return itemSide_;
}

QWidget* QuizEditor::makeProblemPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    problemsLabel_ = new QLabel(QStringLiteral("&Замечания"), panel);
    problemsView_ = new QListWidget(panel);
    problemsView_->setObjectName(QStringLiteral("problemsView"));
    problemsView_->setAccessibleName(QStringLiteral("Замечания"));
    problemsView_->setWordWrap(true);
    problemsLabel_->setBuddy(problemsView_);
    readCurrentItemOnFocus(*problemsView_);
    connect(problemsView_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { problemActivated(problemsView_->row(item)); });
    layout->addWidget(problemsLabel_);
    layout->addWidget(problemsView_);
    return panel;
}

int QuizEditor::currentTopic() const
{
    const QModelIndex current = topicsView_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int QuizEditor::currentRow() const
{
    const QModelIndex current = itemsView_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void QuizEditor::showTopic(int topic)
{
    if (itemModel_->topic() != topic) {
        itemModel_->setTopic(topic);
        showRowProblems();
    }
    itemSide_->setEnabled(topic >= 0);
    const QString name = topic >= 0 ? fromUtf8(quiz_->topic(topic).name) : QString();
    if (nameEdit_->text() != name)
        nameEdit_->setText(name);
    pictureName_->setText(topic >= 0 ? fromUtf8(quiz_->topic(topic).picture) : QString());
    showPicture();
}

void QuizEditor::goTo(int topic, int row)
{
    if (topic < 0 || topic >= quiz_->topicCount()) {
        showTopic(-1);
        return;
    }
    if (currentTopic() != topic)
        topicsView_->setCurrentIndex(topicModel_->index(topic));
    else
        showTopic(topic);
    if (row >= 0 && row < quiz_->itemCount(topic)) {
        const int column = std::max(0, itemsView_->currentIndex().column());
        itemsView_->setCurrentIndex(itemModel_->index(row, column));
        itemsView_->scrollTo(itemModel_->index(row, column));
    }
}

void QuizEditor::showPicture()
{
    const int topic = currentTopic();
    picturePreview_->setText(QStringLiteral("Картинки нет"));
    picturePreview_->setAccessibleName(QStringLiteral("Картинки нет"));
    if (topic < 0 || !quiz_->location())
        return;
    const DocumentTopic& shown = quiz_->topic(topic);
    if (shown.picture.empty())
        return;
    try {
        const PictureLoader pictures(quiz_->location()->pictureRoot);
        const QImage image = loadTopicPicture(pictures, tzadanie(shown.name, shown.picture),
                                              kTopicPictureSize * picturePreview_->devicePixelRatioF());
        picturePreview_->setPixmap(QPixmap::fromImage(image));
        picturePreview_->setAccessibleName(QStringLiteral("Картинка темы: %1").arg(fromUtf8(shown.picture)));
    } catch (const PictureError& error) {
        picturePreview_->setText(QStringLiteral("Картинка не показывается"));
        picturePreview_->setAccessibleName(QStringLiteral("Картинка не показывается: %1").arg(fromUtf8(error.what())));
    }
}

void QuizEditor::updateTitle()
{
    QString where = QStringLiteral("новая викторина");
    if (quiz_->location())
        where = fromUtf8(quizFolderName(*quiz_->location()));
    setWindowTitle(QStringLiteral("Редактор викторины — %1[*]").arg(where));
    setWindowModified(!quiz_->history().isClean() || (quiz_->isNew() && quiz_->topicCount() > 0));
}

void QuizEditor::tell(const QString& text)
{
    statusBar()->showMessage(text, 8000);
    if (QWidget* focused = QApplication::focusWidget()) {
        QToolTip::showText(focused->mapToGlobal(QPoint(0, focused->height())), text, focused);
        // Screen readers are told through the control being typed into.
        setAccessibleDescriptionOnChange(*focused, text);
    }
}

void QuizEditor::takeOpenCell()
{
    const QModelIndex current = itemsView_->currentIndex();
    QWidget* cellEditor = current.isValid() ? itemsView_->indexWidget(current) : nullptr;
    if (!cellEditor)
        return;
    QAbstractItemDelegate* delegate = itemsView_->itemDelegateForIndex(current);
    emit delegate->commitData(cellEditor);
    emit delegate->closeEditor(cellEditor, QAbstractItemDelegate::NoHint);
}

void QuizEditor::addTopic()
{
    const int index = currentTopic() + 1;
    DocumentTopic topic;
    topic.name = "Тема " + std::to_string(quiz_->topicCount() + 1);
    quiz_->insertTopic(index, std::move(topic));
    nameEdit_->setFocus();
    nameEdit_->selectAll();
}

void QuizEditor::removeTopic()
{
    if (currentTopic() >= 0)
        quiz_->removeTopic(currentTopic());
}

void QuizEditor::moveTopic(int by)
{
    const int topic = currentTopic();
    if (topic < 0 || topic + by < 0 || topic + by >= quiz_->topicCount())
        return;
    quiz_->moveTopic(topic, topic + by);
}

bool QuizEditor::haveFolder()
{
    if (quiz_->location())
        return true;
    if (!questions_.confirm(*this, QStringLiteral("Картинки копируются в папку викторины. Сохранить викторину "
                                                  "сейчас и выбрать для неё папку?")))
        return false;
    return saveAs();
}

void QuizEditor::choosePicture()
{
    const int topic = currentTopic();
    if (topic < 0 || !haveFolder())
        return;
    const QString source = questions_.picture(*this);
    if (source.isEmpty())
        return;
    const QString folder = QDir(fromUtf8(quiz_->location()->pictureRoot.string())).filePath(QStringLiteral("basa"));
    const QTemporaryDir scratch;
    const auto copied = pictureToCopy(source, scratch.path(), QStringLiteral("Картинка не добавлена"));
    if (!copied)
        return;
    const ImportedPicture imported = importPicture(*copied, folder);
    if (!imported.error.isEmpty()) {
        reporter_.report(QStringLiteral("Картинка не добавлена: %1.").arg(imported.error));
        return;
    }
    quiz_->setTopicPicture(topic, imported.name);
    showPicture();
    checkNow();
}

void QuizEditor::replaceFeedbackPicture(std::size_t which)
{
    if (!haveFolder())
        return;
    const QString source = questions_.picture(*this);
    if (source.isEmpty())
        return;
    const QString name = fromUtf8(kFeedbackPictures[which].file).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString target = QDir(fromUtf8(quiz_->location()->pictureRoot.string())).filePath(name);
    const QTemporaryDir scratch;
    const auto copied = pictureToCopy(source, scratch.path(), QStringLiteral("Картинка не заменена"));
    if (!copied)
        return;
    if (const QString error = copyWholeFile(*copied, target); !error.isEmpty()) {
        reporter_.report(QStringLiteral("Картинка не заменена: %1.").arg(error));
        return;
    }
    tell(QStringLiteral("Заменена %1").arg(fromUtf8(kFeedbackPictures[which].role)));
    checkNow();
}

std::optional<QString> QuizEditor::pictureToCopy(const QString& source, const QString& scratch,
                                                 const QString& refusal)
{
    const QSize size = pictureFileSize(source);
    const QString sizeText =
        size.isValid() ? QStringLiteral(" (%1×%2 точек)").arg(size.width()).arg(size.height()) : QString();
    const QSize sharp = sharpPictureSize(size);
    try {
        if (sharp != size
            && questions_.confirm(*this, QStringLiteral("Картинка %1 размером %2×%3 точек больше, чем программа "
                                                        "её когда-либо покажет: самая большая рамка — %4×%5 точки, "
                                                        "и даже на экране с двойной плотностью хватит %6×%7. "
                                                        "Добавить вместо неё уменьшенную копию %6×%7 в формате PNG?")
                                             .arg(QDir::toNativeSeparators(source))
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(kLargestPictureFrame.width())
                                             .arg(kLargestPictureFrame.height())
                                             .arg(sharp.width())
                                             .arg(sharp.height()))) {
            if (scratch.isEmpty())
                throw PictureError("не создаётся временная папка");
            return writeScaledCopy(source, sharp, scratch);
        }
        // Decoded as the program will show it, so that nothing it cannot show is copied.
        loadPictureFile(source, kSharpPictureSize);
    } catch (const PictureError& error) {
        reporter_.report(QStringLiteral("%1: программа не может показать %2%3: %4.")
                             .arg(refusal, QDir::toNativeSeparators(source), sizeText, fromUtf8(error.what())));
        return std::nullopt;
    }
    return source;
}

void QuizEditor::addRow()
{
    int topic = currentTopic();
    if (topic < 0) {
        addTopic();
        topic = currentTopic();
    }
    const int row = currentRow() + 1 > 0 ? currentRow() + 1 : quiz_->itemCount(topic);
    quiz_->insertItems(topic, row, {DocumentItem{}}, QStringLiteral("Новая строка"));
    itemsView_->setFocus();
    itemsView_->setCurrentIndex(itemModel_->index(row, ItemsTableModel::QuestionColumn));
}

void QuizEditor::removeRows()
{
    const int topic = currentTopic();
    if (topic < 0)
        return;
    std::set<int> rows;
    for (const QModelIndex& index : itemsView_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && currentRow() >= 0)
        rows.insert(currentRow());
    quiz_->removeItems(topic, std::vector<int>(rows.begin(), rows.end()));
}

void QuizEditor::moveRow(int by)
{
    const int topic = currentTopic();
    const int row = currentRow();
    if (topic < 0 || row < 0 || row + by < 0 || row + by >= quiz_->itemCount(topic))
        return;
    quiz_->moveItem(topic, row, row + by);
}

void QuizEditor::pasteFromClipboard()
{
    pasteRows(QApplication::clipboard()->text());
}

void QuizEditor::pasteRows(const QString& text)
{
    const QString refusal = QStringLiteral("Текст из буфера обмена не вставлен");
    if (utf8Size(text) > kMostDelimitedBytes) {
        reporter_.report(refusal + QStringLiteral(": ") + delimitedRefusalText(DelimitedRefusal::TooLarge));
        return;
    }
    std::optional<RowsRead> rows;
    {
        const std::string bytes = text.toStdString();
        rows = readRows(bytes, refusal);
    }
    if (!rows)
        return;
    int topic = currentTopic();
    if (topic < 0) {
        addTopic();
        topic = currentTopic();
    }
    const int row = currentRow() >= 0 ? currentRow() + 1 : quiz_->itemCount(topic);
    insertRows(std::move(*rows), row, QStringLiteral("Вставка строк"));
}

void QuizEditor::askAndImportTable()
{
    const QString path = questions_.table(*this);
    if (!path.isEmpty())
        importTable(path);
}

void QuizEditor::importTable(const QString& path)
{
    const QFileInfo info(path);
    const QString refusal = QStringLiteral("Файл %1 не импортирован").arg(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        reporter_.report(QStringLiteral("%1: %2.").arg(refusal, info.isFile() ? file.errorString()
                                                                                : QStringLiteral("это не обычный файл")));
        return;
    }
    std::optional<RowsRead> rows;
    {
        // One byte over the limit is enough to refuse, however large the file.
        const QByteArray bytes = file.read(static_cast<qint64>(kMostDelimitedBytes) + 1);
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
            reporter_.report(QStringLiteral("%1: %2.").arg(refusal, file.errorString()));
            return;
        }
        // The file's bytes are UTF-8 or Windows-1251, as readDelimitedRows finds.
        rows = readRows(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), refusal);
    }
    if (!rows)
        return;
    if (currentTopic() < 0) {
        DocumentTopic topic;
        topic.name = info.completeBaseName().toStdString();
        if (refusedText(topic.name))
            topic.name = "Тема " + std::to_string(quiz_->topicCount() + 1);
        quiz_->insertTopic(quiz_->topicCount(), std::move(topic));
    }
    insertRows(std::move(*rows), quiz_->itemCount(currentTopic()), QStringLiteral("Импорт строк"));
}

std::optional<QuizEditor::RowsRead> QuizEditor::readRows(std::string_view bytes, const QString& refusal)
{
    RowsRead read;
    std::size_t rowNumber = 0;
    const DelimitedOutcome outcome = readDelimitedRows(bytes, 2, [&](std::vector<std::string>& cells) {
        ++rowNumber;
        DocumentItem item(cells.size() > 0 ? std::move(cells[0]) : std::string(),
                          cells.size() > 1 ? std::move(cells[1]) : std::string());
        auto reason = refusedQuestion(item.question());
        if (!reason)
            reason = refusedText(item.answer());
        if (reason) {
            if (read.left++ < kRowsLeftNamed)
                read.firstLeft << QStringLiteral("строка %1: %2").arg(rowNumber).arg(fromUtf8(*reason));
            return;
        }
        read.items.push_back(std::move(item));
    });
    if (outcome.refused) {
        reporter_.report(refusal + QStringLiteral(": ") + delimitedRefusalText(*outcome.refused));
        return std::nullopt;
    }
    read.unclosedQuoteRow = outcome.unclosedQuoteRow;
    return read;
}

void QuizEditor::insertRows(RowsRead rows, int at, const QString& what)
{
    const int topic = currentTopic();
    const int count = static_cast<int>(rows.items.size());
    if (count > 0) {
        quiz_->insertItems(topic, at, std::move(rows.items), what);
        itemsView_->setFocus();
        itemsView_->selectionModel()->select(
            QItemSelection(itemModel_->index(at, 0), itemModel_->index(at + count - 1, 1)),
            QItemSelectionModel::ClearAndSelect);
    }
    tell(QStringLiteral("Добавлено строк: %1").arg(count));

    QStringList said;
    if (rows.unclosedQuoteRow)
        said << QStringLiteral("В строке %1 кавычка открывает ячейку, но нигде не закрыта: она прочитана как "
                               "обычный знак, а всё после неё — как строки.")
                    .arg(*rows.unclosedQuoteRow);
    if (rows.left > 0) {
        QString text = QStringLiteral("Не добавлены строки, которые нельзя записать в файл заданий (всего %1):\n%2")
                           .arg(rows.left)
                           .arg(rows.firstLeft.join(QStringLiteral(";\n")));
        const std::size_t unnamed = rows.left - static_cast<std::size_t>(rows.firstLeft.size());
        text += unnamed > 0 ? QStringLiteral(";\nи ещё %1.").arg(unnamed) : QStringLiteral(".");
        said << text;
    }
    if (!said.isEmpty())
        reporter_.report(said.join(QStringLiteral("\n\n")));
}

bool QuizEditor::save()
{
    takeOpenCell();
    if (!quiz_->location())
        return saveAs();
    const QString error = quiz_->save();
    if (!error.isEmpty()) {
        reporter_.report(QStringLiteral("Викторина не сохранена в %1: %2. Файл на диске остался прежним.")
                             .arg(QDir::toNativeSeparators(fromUtf8(quiz_->location()->taskFile.string())), error));
        return false;
    }
    updateTitle();
    // A first save brings the quiz window's pictures.
    scheduleCheck();
    tell(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(fromUtf8(quiz_->location()->taskFile.string()))));
    return true;
}

bool QuizEditor::saveAs()
{
    takeOpenCell();
    const auto answer = questions_.saveAs(*this, *quiz_);
    if (!answer)
        return false;
    const QuizLocation where = quizInFolder(answer->folder.toStdString());
    const bool elsewhere = !quiz_->location() || quiz_->location()->taskFile != where.taskFile;
    if (elsewhere && QFileInfo::exists(fromUtf8(where.taskFile.string()))
        && !questions_.confirm(*this, QStringLiteral("В папке %1 уже есть файл заданий. Заменить его этой "
                                                     "викториной?")
                                          .arg(QDir::toNativeSeparators(answer->folder))))
        return false;
    const QString error = quiz_->saveAs(where, answer->format);
    if (!error.isEmpty()) {
        reporter_.report(QStringLiteral("Викторина не сохранена в %1: %2.")
                             .arg(QDir::toNativeSeparators(fromUtf8(where.taskFile.string())), error));
        return false;
    }
    checkWatcher_.waitForFinished();
    check_ = std::make_shared<DocumentCheck>(where.pictureRoot);
    updateTitle();
    showPicture();
    checkNow();
    tell(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(fromUtf8(where.taskFile.string()))));
    return true;
}

void QuizEditor::playInTrainer()
{
    takeOpenCell();
    if ((isWindowModified() || quiz_->isNew()) && !save())
        return;
    emit playRequested(*quiz_->location());
}

void QuizEditor::closeEvent(QCloseEvent* event)
{
    takeOpenCell();
    if (isWindowModified()) {
        switch (questions_.saveChanges(*this)) {
        case QMessageBox::Save:
            if (!save()) {
                event->ignore();
                return;
            }
            break;
        case QMessageBox::Discard:
            break;
        default:
            event->ignore();
            return;
        }
    }
    event->accept();
}

void QuizEditor::scheduleCheck()
{
    ++version_;
    updateTitle();
    checkTimer_.start();
}

void QuizEditor::startCheck()
{
    checkTimer_.stop();
    if (checkWatcher_.isRunning()) {
        checkAgain_ = true;
        return;
    }
    checkAgain_ = false;
    checkedVersion_ = version_;
    // The checks read a copy, so that the quiz can be edited meanwhile.
    checkWatcher_.setFuture(QtConcurrent::run(
        [check = check_, document = quiz_->document()] { return check->check(document); }));
}

void QuizEditor::checkFinished()
{
    if (checkedVersion_ == version_ && checkWatcher_.future().resultCount() > 0) {
        problems_ = checkWatcher_.result();
        showProblems();
    }
    if (checkAgain_)
        startCheck();
}

void QuizEditor::checkNow()
{
    checkTimer_.stop();
    checkWatcher_.waitForFinished();
    checkAgain_ = false;
    ++version_;  // a check still to be delivered is out of date
    problems_ = check_->check(quiz_->document());
    showProblems();
}

QStringList QuizEditor::problemTexts() const
{
    QStringList texts;
    for (int i = 0; i < problemsView_->count(); ++i)
        texts << problemsView_->item(i)->text();
    return texts;
}

void QuizEditor::showProblems()
{
    problemsView_->clear();
    problemPlaces_.clear();
    const auto add = [this](const QString& text, int topic, int row) {
        problemsView_->addItem(text);
        problemPlaces_.emplace_back(topic, row);
    };
    const TaskDocument& document = quiz_->document();
    if (quiz_->isNew() || !quiz_->history().isClean() || !document.notesOnSave.empty()) {
        for (const std::string& note : document.notesOnSave)
            add(QStringLiteral("При сохранении: %1").arg(fromUtf8(note)), -1, -1);
    }
    for (const std::string& note : quiz_->formatNotes())
        add(QStringLiteral("Сохранено: %1").arg(fromUtf8(note)), -1, -1);

    const std::size_t notes = static_cast<std::size_t>(problemsView_->count());

    std::map<int, QStringList> byTopic;
    std::size_t listed = 0;
    for (const DocumentProblem& problem : problems_) {
        const QString message = fromUtf8(problem.message);
        const bool shown = listed < kMostProblemsListed;
        listed += shown ? 1 : 0;
        if (!problem.place) {
            if (shown)
                add(message, -1, -1);
            continue;
        }
        const int topic = static_cast<int>(problem.place->topic);
        const int row = problem.place->item ? static_cast<int>(*problem.place->item) : -1;
        byTopic[topic] << message;
        if (!shown)
            continue;
        const QString topicName = topic < quiz_->topicCount() ? fromUtf8(quiz_->topic(topic).name) : QString();
        if (row >= 0)
            add(QStringLiteral("Тема «%1», строка %2: %3").arg(topicName).arg(row + 1).arg(message), topic, row);
        else
            add(QStringLiteral("Тема «%1»: %2").arg(topicName, message), topic, row);
    }
    if (problems_.size() > listed)
        add(QStringLiteral("…и ещё замечаний: %1; они отмечены в темах и строках").arg(problems_.size() - listed),
            -1, -1);
    topicModel_->setProblems(std::move(byTopic));
    showRowProblems();
    const std::size_t count = notes + problems_.size();
    problemsLabel_->setText(count == 0 ? QStringLiteral("&Замечания: нет") : QStringLiteral("&Замечания: %1").arg(count));
    problemsView_->setAccessibleName(problemsLabel_->text().remove(QLatin1Char('&')));
}

void QuizEditor::showRowProblems()
{
    const int shownTopic = itemModel_->topic();
    std::map<int, QStringList> byRow;
    for (const DocumentProblem& problem : problems_) {
        if (problem.place && static_cast<int>(problem.place->topic) == shownTopic && problem.place->item)
            byRow[static_cast<int>(*problem.place->item)] << fromUtf8(problem.message);
    }
    itemModel_->setProblems(std::move(byRow));
}

void QuizEditor::problemActivated(int entry)
{
    if (entry < 0 || static_cast<std::size_t>(entry) >= problemPlaces_.size())
        return;
    const auto [topic, row] = problemPlaces_[static_cast<std::size_t>(entry)];
    if (topic < 0)
        return;
    goTo(topic, row);
    if (row >= 0)
        itemsView_->setFocus();
    else
        nameEdit_->setFocus();
}

}  // namespace trainer
