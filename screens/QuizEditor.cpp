/*
 * Runs the quiz editor's window: the topics, the table of questions and answers, and the panel of
 * problems, which show one EditedQuiz. Commands change the quiz, and its signals bring the change
 * back to the views, the title and the timer of the checks. The checks work on a copy of the
 * document in another thread, and version numbers discard results that an edit has overtaken. A
 * save first takes the text of an open cell, then asks about changes made on disk and about
 * changes the user did not make, and only then writes. Questions to the user go through function
 * objects that can be replaced.
 */
#include "screens/QuizEditor.h"

#include "content/DelimitedText.h"
#include "exchange/DrawableTopics.h"
#include "exchange/MoodleExport.h"
#include "exchange/QuizImport.h"
#include "pictures/FeedbackPictures.h"
#include "pictures/PictureError.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureSizes.h"
#include "pictures/TopicPicture.h"
#include "screens/Accessibility.h"
#include "screens/FocusRing.h"
#include "screens/EditorFileDialog.h"
#include "screens/FormSetup.h"
#include "screens/HistoryActions.h"
#include "screens/ItemsTableModel.h"
#include "screens/PaperTestDialog.h"
#include "screens/SafeFileWriter.h"
#include "screens/PictureImport.h"
#include "screens/ScreenFit.h"
#include "screens/TaskTextValidator.h"
#include "screens/ToolkitSettings.h"
#include "screens/TopicListModel.h"
#include "screens/Windows1251Characters.h"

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
    // Counts by UTF-16 units: a Latin letter takes 1 byte, a Cyrillic one 2, the euro sign 3. A
    // character outside the basic plane comes as two surrogates of 2 bytes each, which makes its
    // 4.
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
    // With Qt::WidgetShortcut the key works only while the view itself has the focus. A cell's
    // editor is a widget of its own, so Delete pressed there edits the text and does not remove
    // the row.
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
// The dialog lists these after an entry of its own, so the entry number is the index here plus
// one.
const NamedFormat kFormats[] = {
    {"Windows-1251, концы строк CR LF (как в Windows)", {TaskFileEncoding::Windows1251, false, LineEnd::CrLf, true}},
    {"Windows-1251, концы строк LF", {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}},
    {"UTF-8, концы строк CR LF", {TaskFileEncoding::Utf8, false, LineEnd::CrLf, true}},
    {"UTF-8, концы строк LF", {TaskFileEncoding::Utf8, false, LineEnd::Lf, true}},
    {"UTF-8 с меткой BOM, концы строк CR LF", {TaskFileEncoding::Utf8, true, LineEnd::CrLf, true}},
};

// The folder to save in, with the format in a box of the same dialog: the
// quiz's own, or for a new quiz the one the writer picks, unless another
// is chosen there.
std::optional<QuizEditor::SaveAsAnswer> askSaveAs(QWidget& window, const EditedQuiz& quiz)
{
    guardToolkitSettings();
    EditorFileDialog dialog(EditorFileDialog::Kind::QuizFolder, &window,
                            quiz.location() ? fromUtf8(quiz.location()->pictureRoot.string()) : QString());
    QStringList names;
    names << (quiz.isNew() ? QStringLiteral("Как выберет программа: Windows-1251 с CR LF, если хватает её букв, "
                                            "иначе UTF-8")
                           : QStringLiteral("Как сейчас"));
    for (const NamedFormat& format : kFormats)
        names << QString::fromUtf8(format.name);
    dialog.addChoices(QStringLiteral("&Формат файла заданий:"), names);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QuizEditor::SaveAsAnswer answer{dialog.chosen(), std::nullopt};
    // Entry 0 leaves the format empty, which keeps the quiz's own. Entry 3 is kFormats[2], UTF-8
    // with CR LF.
    if (dialog.choice() > 0)
        answer.format = kFormats[dialog.choice() - 1].format;
    return answer;
}

QuizEditor::SaveChoice askBeforeSave(QWidget& window, const QuizEditor::SaveQuestion& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Редактор викторины"), question.text, QMessageBox::NoButton,
                    &window);
    const bool block = question.kind == QuizEditor::SaveQuestion::Kind::CloseBlock;
    QPushButton* save =
        box.addButton(block ? QStringLiteral("Сохранить со строкой «#»") : QStringLiteral("Сохранить в UTF-8"),
                      QMessageBox::AcceptRole);
    QPushButton* replace =
        question.canReplace ? box.addButton(QStringLiteral("Заменить знаки"), QMessageBox::ActionRole) : nullptr;
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save)
        return QuizEditor::SaveChoice::Save;
    // replace is null when replacing is not offered, so it is tested before it is compared with
    // the clicked button, which can be null too.
    if (replace && box.clickedButton() == replace)
        return QuizEditor::SaveChoice::Replace;
    return QuizEditor::SaveChoice::Cancel;
}

// The question before a save that closes the blocks the file left open.
QString closeBlockQuestion(const UneditedChanges& changes)
{
    QStringList names;
    for (const std::string& name : changes.closedTopics)
        names << QStringLiteral("«%1»").arg(fromUtf8(name));
    return QStringLiteral("Последняя тема %1 в файле не закрыта строкой «#». При сохранении эта строка будет "
                          "добавлена в конец темы; остальные строки файла останутся как были.\n\n"
                          "Сохранить со строкой «#»?")
        .arg(names.join(QStringLiteral(", ")));
}

// The question before a save that moves the file from Windows-1251 to
// UTF-8, or gives it a byte order mark.
QString moveQuestion(const UneditedChanges& changes, const TaskFileFormat& current, bool canReplace)
{
    // Collects paragraphs that apply to this file and joins them with blank lines. changes.format
    // is read without a test, so call this only when it is set, as the loop in
    // agreeToUneditedChanges does.
    QStringList text;
    if (!changes.lackingCharacters.empty()) {
        QStringList characters;
        QStringList replaced;
        for (const std::string& character : changes.lackingCharacters) {
            const QString shown = fromUtf8(character);
            characters << shown;
            const QString replacement = windows1251Replacement(shown);
            replaced << QStringLiteral("%1 → %2").arg(shown, replacement.isEmpty() ? QStringLiteral("(ничего)")
                                                                                   : replacement);
        }
        const QString more = changes.moreLacking ? QStringLiteral(" и другие") : QString();
        text << QStringLiteral("В тексте есть знаки, которых нет в кодировке Windows-1251, в которой записан файл: "
                               "%1%2.")
                    .arg(characters.join(QStringLiteral(" ")), more);
        text << QStringLiteral("В UTF-8 сохранятся все знаки; программа прочитает файл так же, но в программах, "
                               "которые ждут Windows-1251, русские буквы станут непонятными знаками.");
        if (canReplace)
            text << QStringLiteral("Или знаки можно заменить, и файл останется в Windows-1251: буква с надстрочным "
                                   "знаком станет той же буквой без него, другие знаки — знаком «?» (%1%2). Замену "
                                   "можно отменить: «Правка → Отменить».")
                        .arg(replaced.join(QStringLiteral(", ")), more.isEmpty() ? QString() : QStringLiteral(", …"));
        else if (changes.lackingInPictureName)
            text << QStringLiteral("Такой знак есть в имени картинки, а оно называет файл, поэтому знаки не "
                                   "заменить.");
    } else if (changes.format->encoding != current.encoding) {
        // Reached only when no character is lacking: the text fits Windows-1251, but the bytes
        // would be taken for UTF-8 on the next reading.
        text << QStringLiteral("Записанный в Windows-1251, файл читался бы как UTF-8, и тексты исказились бы: "
                               "его нужно записать в UTF-8. Программа прочитает его так же.");
    }
    if (changes.format->byteOrderMark && !current.byteOrderMark)
        text << QStringLiteral("Первая строка начинается со знака, который программа пропускает в начале файла: "
                               "чтобы он сохранился, перед ним будет записана метка UTF-8.");
    text << QStringLiteral("Сохранить файл в UTF-8?");
    return text.join(QStringLiteral("\n\n"));
}

// A file of `kind` chosen in its dialog, or an empty text.
QString askFile(QWidget& window, EditorFileDialog::Kind kind)
{
    guardToolkitSettings();
    EditorFileDialog dialog(kind, &window);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
}

}  // namespace

QuizEditor::Questions QuizEditor::dialogs()
{
    // The real dialogs, one function per question. The constructor starts with them, and
    // setQuestions falls back on them for functions left empty.
    Questions questions;
    questions.saveAs = askSaveAs;
    questions.picture = [](QWidget& window) { return askFile(window, EditorFileDialog::Kind::Picture); };
    questions.table = [](QWidget& window) { return askFile(window, EditorFileDialog::Kind::Table); };
    questions.saveChanges = [](QWidget& window) {
        return QMessageBox::question(&window, QStringLiteral("Редактор викторины"),
                                     QStringLiteral("Сохранить изменения?"),
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save);
    };
    // No is the default button, so Enter pressed out of habit does not agree to replacing a file.
    questions.confirm = [](QWidget& window, const QString& text) {
        return QMessageBox::question(&window, QStringLiteral("Редактор викторины"), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    questions.changedFile = [](QWidget& window, const QString& taskFile) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Файл изменён другой программой"),
                        QStringLiteral("Файл заданий %1 изменён другой программой после того, как редактор его "
                                       "прочёл.\n\n"
                                       "«Перечитать файл» покажет файл, как он есть; правки, не сохранённые "
                                       "здесь, пропадут.\n"
                                       "«Сохранить поверх» запишет викторину из редактора; изменения другой "
                                       "программы пропадут.\n"
                                       "«Отмена» оставит файл как есть, а правки — в редакторе.")
                            .arg(QDir::toNativeSeparators(taskFile)),
                        QMessageBox::NoButton, &window);
        QPushButton* reload = box.addButton(QStringLiteral("&Перечитать файл"), QMessageBox::DestructiveRole);
        QPushButton* saveOver = box.addButton(QStringLiteral("&Сохранить поверх"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        // Enter and Escape both mean Cancel, the one answer that loses neither the edits here nor
        // the changes on disk.
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == reload)
            return ChangedFileAnswer::Reload;
        if (box.clickedButton() == saveOver)
            return ChangedFileAnswer::SaveOver;
        return ChangedFileAnswer::Cancel;
    };
    questions.beforeSave = askBeforeSave;
    return questions;
}

QuizEditor::QuizEditor(std::unique_ptr<EditedQuiz> quiz, ErrorReporter& reporter, QWidget* parent)
    : QMainWindow(parent), quiz_(std::move(quiz)), reporter_(reporter), questions_(dialogs())
{
    setObjectName(QStringLiteral("quizEditor"));
    // Shared, because a check running in another thread holds the object as well. A new quiz has
    // no folder yet, so its checks get no picture root until saveAs makes a new DocumentCheck.
    check_ = std::make_shared<DocumentCheck>(
        quiz_->location() ? std::optional(quiz_->location()->pictureRoot) : std::nullopt);

    // The order of the construction matters: the models come before the views that are given them,
    // and both sides before makeActions, which uses nameEdit_ and itemsView_. No topic may be
    // selected before makeItemSide has run, since showTopic writes to its widgets.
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

    // start on a running timer begins the wait anew, so a burst of typing leads to one check,
    // kCheckDelayMs after its last edit.
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(kCheckDelayMs);
    connect(&checkTimer_, &QTimer::timeout, this, &QuizEditor::startCheck);
    connect(&checkWatcher_, &QFutureWatcher<std::vector<DocumentProblem>>::finished, this,
            &QuizEditor::checkFinished);
    connect(quiz_.get(), &EditedQuiz::changed, this, &QuizEditor::scheduleCheck);
    // The quiz tells where a change took place, and the window goes there; addTopic and
    // importTable count on this to find their new topic current.
    connect(quiz_.get(), &EditedQuiz::placeTouched, this, &QuizEditor::goTo);
    // A change in a topic that is not shown needs nothing here, since showTopic reads the quiz
    // again when that topic is selected.
    connect(quiz_.get(), &EditedQuiz::topicChanged, this, [this](int topic) {
        if (topic == currentTopic())
            showTopic(topic);
    });
    connect(&quiz_->history(), &QUndoStack::cleanChanged, this, &QuizEditor::updateTitle);
    connect(itemModel_, &ItemsTableModel::refused, this, &QuizEditor::tell);
    // One save by another program can send several signals for the file and its folder. Waiting
    // 300 ms after the last of them makes one look at the file out of them all.
    diskChangeTimer_.setSingleShot(true);
    diskChangeTimer_.setInterval(300);
    connect(&diskChangeTimer_, &QTimer::timeout, this, &QuizEditor::takeChangeOnDisk);
    // QTimer::start has overloads, so the one without arguments is named; the path the signal
    // carries is dropped, as the same file is looked at in either case.
    connect(&taskFileWatcher_, &QFileSystemWatcher::fileChanged, &diskChangeTimer_, qOverload<>(&QTimer::start));
    connect(&taskFileWatcher_, &QFileSystemWatcher::directoryChanged, &diskChangeTimer_,
            qOverload<>(&QTimer::start));
    watchTaskFile();

    resize(1000, 700);
    updateTitle();
    showFocusRing(*this);
    keepInsideScreen(*this);
    // Row -1 means the topic alone, without moving to a row. A quiz without topics gets
    // showTopic(-1), which empties and disables the right side.
    if (quiz_->topicCount() > 0)
        goTo(0, -1);
    else
        showTopic(-1);
    // The first checks run once the window is up.
    checkTimer_.start();
    topicsView_->setFocus();
    tellOtherEditor();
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
    const Questions shown = dialogs();
    // Fills only functions left empty. beforeSave is not among those filled below: when it is
    // empty, agreeToUneditedChanges takes the answer to be Cancel.
    const auto keep = [](auto& given, const auto& dialog) {
        if (!given)
            given = dialog;
    };
    keep(questions.saveAs, shown.saveAs);
    keep(questions.picture, shown.picture);
    keep(questions.table, shown.table);
    keep(questions.saveChanges, shown.saveChanges);
    keep(questions.confirm, shown.confirm);
    keep(questions.changedFile, shown.changedFile);
    questions_ = std::move(questions);
}

void QuizEditor::makeActions()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    // The local variable hides the method of the same name, so the lambda calls it through this.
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
    // The index is captured by value, so each action keeps its own picture's number for
    // replaceFeedbackPicture.
    for (std::size_t i = 0; i < std::size(kFeedbackPictures); ++i) {
        QAction* replace = feedback->addAction(QStringLiteral("Заменить: %1…").arg(fromUtf8(kFeedbackPictures[i].role)),
                                               this, [this, i] { replaceFeedbackPicture(i); });
        replace->setObjectName(QStringLiteral("feedbackPictureAction%1").arg(i));
    }
    makeExchangeActions(*file);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Закрыть"), this, &QWidget::close);
    close->setShortcut(QKeySequence::Close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    QAction* undo = makeUndoAction(quiz_->history(), this);
    undo->setObjectName(QStringLiteral("undoAction"));
    QAction* redo = makeRedoAction(quiz_->history(), this);
    redo->setObjectName(QStringLiteral("redoAction"));
    // The topic's name is a step of the history with every letter typed:
    // its undo is the quiz's.
    sendFieldHistoryTo(*nameEdit_, *undo, *redo);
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
    // Connected after setModel, because a view gets a new selection model together with its model,
    // and a connection to the earlier one would hear nothing.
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
    // textEdited is sent for the user's typing but not for setText, so showing another topic's
    // name in showTopic does not come back as a rename.
    connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (currentTopic() >= 0)
            quiz_->renameTopic(currentTopic(), text.toStdString());
    });

    picturePreview_ = new QLabel(itemSide_);
    picturePreview_->setObjectName(QStringLiteral("picturePreview"));
    picturePreview_->setFixedSize(kTopicPictureSize);
    picturePreview_->setFrameShape(QFrame::Box);
    picturePreview_->setAlignment(Qt::AlignCenter);
    // showPicture loads the picture at the screen's pixel density; scaling the contents fits it
    // back into the frame's fixed size.
    picturePreview_->setScaledContents(true);
    auto* pictureLabel = new QLabel(QStringLiteral("&Картинка темы:"), itemSide_);
    pictureName_ = new QLineEdit(itemSide_);
    pictureName_->setObjectName(QStringLiteral("pictureNameEdit"));
    // The name is only shown here. It changes through choosePicture, which also puts the file into
    // the quiz's folder.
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
    // Typing on a cell opens its editor at once. Until that editor closes, its text is not in the
    // quiz, which is why takeOpenCell exists.
    itemsView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the next control instead of walking through its cells, so the
    // buttons below can be reached from the keyboard.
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
    // The row in the list is the key to the place: showProblems adds an entry to problemPlaces_
    // with every line it lists.
    connect(problemsView_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { problemActivated(problemsView_->row(item)); });
    layout->addWidget(problemsLabel_);
    layout->addWidget(problemsView_);
    return panel;
}

// Returns -1 when no topic is current; the commands test for that before they touch the quiz.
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
    // Also called when the topic shown has changed, so the table is switched only for another
    // number. The row marks belong to one topic and are rebuilt together with the switch.
    if (itemModel_->topic() != topic) {
        itemModel_->setTopic(topic);
        showRowProblems();
    }
    itemSide_->setEnabled(topic >= 0);
    const QString name = topic >= 0 ? fromUtf8(quiz_->topic(topic).name) : QString();
    // setText moves the text cursor to the end. When a name being typed comes back through
    // topicChanged the texts are equal, and skipping the call leaves the cursor where the user is
    // typing.
    if (nameEdit_->text() != name)
        nameEdit_->setText(name);
    pictureName_->setText(topic >= 0 ? fromUtf8(quiz_->topic(topic).picture) : QString());
    showPicture();
}

void QuizEditor::goTo(int topic, int row)
{
    // An index outside the quiz counts as no topic: the right side is emptied and disabled.
    if (topic < 0 || topic >= quiz_->topicCount()) {
        showTopic(-1);
        return;
    }
    // Selecting another topic reaches showTopic through currentRowChanged. Selecting the one
    // already current sends no signal, so showTopic is then called directly.
    if (currentTopic() != topic)
        topicsView_->setCurrentIndex(topicModel_->index(topic));
    else
        showTopic(topic);
    if (row >= 0 && row < quiz_->itemCount(topic)) {
        // Keeps the column the user was in. Without a current cell column() is -1, and max turns
        // that into the first column.
        const int column = std::max(0, itemsView_->currentIndex().column());
        itemsView_->setCurrentIndex(itemModel_->index(row, column));
        itemsView_->scrollTo(itemModel_->index(row, column));
    }
}

void QuizEditor::showPicture()
{
    const int topic = currentTopic();
    // Set before the tests, so the early returns below leave this text in place. setText also
    // drops the pixmap of the topic shown before.
    picturePreview_->setText(QStringLiteral("Картинки нет"));
    picturePreview_->setAccessibleName(QStringLiteral("Картинки нет"));
    if (topic < 0 || !quiz_->location())
        return;
    const DocumentTopic& shown = quiz_->topic(topic);
    if (shown.picture.empty())
        return;
    try {
        const PictureLoader pictures(quiz_->location()->pictureRoot);
        // Asks for as many pixels as the screen really has in the frame: 230 by 115 at a ratio of
        // 2 becomes 460 by 230.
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
    // Qt shows the [*] in a title as its mark for unsaved changes while the window is modified and
    // hides it otherwise.
    setWindowTitle(QStringLiteral("Редактор викторины — %1[*]").arg(where));
    // A new quiz that already has topics counts as modified even with a clean history, since it is
    // in no file yet. closeEvent and playInTrainer read this flag, so it must be brought up to
    // date after an edit or a save.
    setWindowModified(!quiz_->history().isClean() || (quiz_->isNew() && quiz_->topicCount() > 0));
}

void QuizEditor::tell(const QString& text)
{
    // The message stays for 8 seconds. The same text is shown under the focused control as well,
    // because the status bar is easily missed while typing.
    statusBar()->showMessage(text, 8000);
    if (QWidget* focused = QApplication::focusWidget()) {
        QToolTip::showText(focused->mapToGlobal(QPoint(0, focused->height())), text, focused);
        // Screen readers are told through the control being typed into.
        setAccessibleDescriptionOnChange(*focused, text);
    }
}

// Moves the text of a cell still being edited into the quiz. Saving, closing, playing, printing,
// exporting and importing topics call it first; otherwise they would work with the cell's earlier
// text.
void QuizEditor::takeOpenCell()
{
    const QModelIndex current = itemsView_->currentIndex();
    QWidget* cellEditor = current.isValid() ? itemsView_->indexWidget(current) : nullptr;
    if (!cellEditor)
        return;
    QAbstractItemDelegate* delegate = itemsView_->itemDelegateForIndex(current);
    // Sends the delegate's own signals, to which the view responds by writing the editor's text to
    // the model and then closing the editor. The commit must come first, since closing alone drops
    // the text.
    emit delegate->commitData(cellEditor);
    emit delegate->closeEditor(cellEditor, QAbstractItemDelegate::NoHint);
}

void QuizEditor::addTopic()
{
    // The place after the current topic. Without one, currentTopic is -1 and the new topic goes to
    // index 0.
    const int index = currentTopic() + 1;
    DocumentTopic topic;
    topic.name = "Тема " + std::to_string(quiz_->topicCount() + 1);
    quiz_->insertTopic(index, std::move(topic));
    // The new topic is expected to be current by now, so its name is in the field, and with all of
    // it selected typing replaces it. addRow and pasteRows likewise read currentTopic right after
    // this method.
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
    // Leaves the first topic where it is on a move up, and the last on a move down.
    if (topic < 0 || topic + by < 0 || topic + by >= quiz_->topicCount())
        return;
    quiz_->moveTopic(topic, topic + by);
}

bool QuizEditor::haveFolder()
{
    // Pictures are copied into the quiz's folder, so a quiz without one has to be saved first.
    // False comes back when the user declines or the save does not take place, and the caller then
    // stops.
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
    // Holds a scaled copy if one is made. The folder and its contents are deleted with this
    // object, so it has to live until importPicture has read the file.
    const QTemporaryDir scratch;
    const auto copied = pictureToCopy(source, scratch.path(), QStringLiteral("Картинка не добавлена"));
    if (!copied)
        return;
    const ImportedPicture imported = importPicture(*copied, folder);
    if (!imported.error.isEmpty()) {
        reporter_.report(QStringLiteral("Картинка не добавлена: %1.").arg(imported.error));
        return;
    }
    // The quiz keeps the bare name the copy got in the folder, which can differ from the source's
    // name.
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
    // The table may write paths with backslashes; with forward slashes QDir finds the folder part
    // on every platform.
    const QString name = fromUtf8(kFeedbackPictures[which].file).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = fromUtf8(quiz_->location()->pictureRoot.string());
    const QString target = QDir(folder).filePath(name);
    const QTemporaryDir scratch;
    const auto copied = pictureToCopy(source, scratch.path(), QStringLiteral("Картинка не заменена"));
    if (!copied)
        return;
    // Overwrites the picture at a fixed name, where choosePicture would look for a free one. No
    // method of the quiz is called to change it, so the replacement is not a step that undo can
    // take back.
    if (const QString error = copyWholeFile(*copied, target, folder); !error.isEmpty()) {
        reporter_.report(QStringLiteral("Картинка не заменена: %1.").arg(error));
        return;
    }
    tell(QStringLiteral("Заменена %1").arg(fromUtf8(kFeedbackPictures[which].role)));
    checkNow();
}

// Gives the path to copy from: the source itself, or a scaled PNG in the scratch folder when the
// user agrees to one. Returns nothing when the picture cannot be shown, after reporting it with
// `refusal` as the beginning of the message.
std::optional<QString> QuizEditor::pictureToCopy(const QString& source, const QString& scratch,
                                                 const QString& refusal)
{
    const QSize size = pictureFileSize(source);
    const QString sizeText =
        size.isValid() ? QStringLiteral(" (%1×%2 точек)").arg(size.width()).arg(size.height()) : QString();
    const QSize sharp = sharpPictureSize(size);
    try {
        // A difference between the two sizes means that the picture is larger than needed. When
        // the user declines the smaller copy, the original goes on to the trial decoding below and
        // is then copied at its full size.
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
            // QTemporaryDir gives an empty path when it could not make its folder. The throw leads
            // to the same report as a picture that cannot be read.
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
    // Below the current row: with row 2 current the new one is row 3. Without a current row
    // currentRow() + 1 is 0, and the row goes to the end of the topic.
    const int row = currentRow() + 1 > 0 ? currentRow() + 1 : quiz_->itemCount(topic);
    quiz_->insertItems(topic, row, {DocumentItem{}}, EditedQuiz::RowsFrom::New);
    itemsView_->setFocus();
    itemsView_->setCurrentIndex(itemModel_->index(row, ItemsTableModel::QuestionColumn));
}

void QuizEditor::removeRows()
{
    const int topic = currentTopic();
    if (topic < 0)
        return;
    // The selection is made of cells, so a row can occur twice. The set keeps one of each and
    // sorts them: cells (3,0), (1,0) and (1,1) give rows 1 and 3.
    std::set<int> rows;
    for (const QModelIndex& index : itemsView_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    // With nothing selected, the row that has the cursor is removed.
    if (rows.empty() && currentRow() >= 0)
        rows.insert(currentRow());
    quiz_->removeItems(topic, std::vector<int>(rows.begin(), rows.end()));
}

void QuizEditor::moveRow(int by)
{
    const int topic = currentTopic();
    const int row = currentRow();
    // Also true when nothing is current, and at either end of the topic, where there is no row to
    // change places with.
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
    // Measured before the conversion, so an oversized clipboard is refused without making a second
    // copy of it.
    if (utf8Size(text) > kMostDelimitedBytes) {
        reporter_.report(refusal + QStringLiteral(": ") + delimitedRefusalText(DelimitedRefusal::TooLarge));
        return;
    }
    std::optional<RowsRead> rows;
    {
        // The block frees the converted text before the rows go into the quiz.
        const std::string bytes = text.toStdString();
        rows = readRows(bytes, refusal);
    }
    // Read before a topic is added, so refused text leaves the quiz as it was.
    if (!rows)
        return;
    int topic = currentTopic();
    if (topic < 0) {
        addTopic();
        topic = currentTopic();
    }
    // Pasted rows go below the current row, or to the end of the topic when no row is current.
    const int row = currentRow() >= 0 ? currentRow() + 1 : quiz_->itemCount(topic);
    insertRows(std::move(*rows), row, EditedQuiz::RowsFrom::Paste);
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
    // The kind of file is tested before opening, so a folder or a pipe is not opened. The message
    // then depends on which of the two tests failed.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        reporter_.report(QStringLiteral("%1: %2.").arg(refusal, info.isFile() ? file.errorString()
                                                                                : QStringLiteral("это не обычный файл")));
        return;
    }
    // Outside the block, so that the file's bytes are freed before the rows are inserted. The
    // cells arrive as strings of their own, so nothing in rows points into those bytes.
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
        // A file name can hold text that a task file cannot. Such a topic gets a number instead:
        // in a quiz of 3 topics it becomes number 4.
        if (refusedText(topic.name))
            topic.name = "Тема " + std::to_string(quiz_->topicCount() + 1);
        quiz_->insertTopic(quiz_->topicCount(), std::move(topic));
    }
    // Imported rows go to the end of the topic, whichever row is current.
    insertRows(std::move(*rows), quiz_->itemCount(currentTopic()), EditedQuiz::RowsFrom::Import);
}

std::optional<QuizEditor::RowsRead> QuizEditor::readRows(std::string_view bytes, const QString& refusal)
{
    RowsRead read;
    std::size_t rowNumber = 0;
    const DelimitedOutcome outcome = readDelimitedRows(bytes, 2, [&](std::vector<std::string>& cells) {
        // Counts the refused rows too, so the number in a message is the row's place among the
        // rows read and not among those kept.
        ++rowNumber;
        // Cells a row lacks become empty texts, so a row with one cell is a question with an empty
        // answer, to be judged by the checks below.
        DocumentItem item(cells.size() > 0 ? std::move(cells[0]) : std::string(),
                          cells.size() > 1 ? std::move(cells[1]) : std::string());
        // The answer is looked at only when the question passes, so a refused row gives one
        // reason.
        auto reason = refusedQuestion(item.question());
        if (!reason)
            reason = refusedText(item.answer());
        if (reason) {
            // The old value of left is compared, so the first five refused rows are named and the
            // others only counted: with 8 refused, left is 8 and firstLeft has 5 entries.
            if (read.left++ < kRowsLeftNamed)
                read.firstLeft << QStringLiteral("строка %1: %2").arg(rowNumber).arg(fromUtf8(*reason));
            return;
        }
        read.items.push_back(std::move(item));
    });
    // The text as a whole was refused. Rows already collected are dropped with read, so nothing is
    // added from it.
    if (outcome.refused) {
        reporter_.report(refusal + QStringLiteral(": ") + delimitedRefusalText(*outcome.refused));
        return std::nullopt;
    }
    read.unclosedQuoteRow = outcome.unclosedQuoteRow;
    return read;
}

void QuizEditor::insertRows(RowsRead rows, int at, EditedQuiz::RowsFrom from)
{
    const int topic = currentTopic();
    // Taken before the items are moved into the quiz, since the selection and the message need it
    // afterwards.
    const int count = static_cast<int>(rows.items.size());
    if (count > 0) {
        quiz_->insertItems(topic, at, std::move(rows.items), from);
        itemsView_->setFocus();
        // Selects both columns of the new rows: 3 rows inserted at 4 select rows 4 to 6, so that
        // Delete can remove them together.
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
        // The rows counted but not named: with 8 refused and 5 named, 3 remain, and the message
        // ends with that number.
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
    // True comes back although nothing is written, because the caller only needs to know that no
    // edit is left unsaved. A file changed by another program can be read again without asking, as
    // there are no edits to lose.
    if (!quiz_->hasUnsavedChanges()) {
        // Nothing to write; what another program wrote meanwhile is shown.
        if (quiz_->changedOnDisk())
            reloadTaskFile();
        tell(QStringLiteral("Изменений нет: файл заданий не перезаписан"));
        return true;
    }
    // The question about the file on disk comes first; choosing to reload there gives up the
    // edits, which makes the second question needless. Both come before the write, so declining
    // either leaves the file alone.
    if (!mayWriteOverTaskFile() || !agreeToUneditedChanges(std::nullopt))
        return false;
    const QString error = quiz_->save();
    if (!error.isEmpty()) {
        reporter_.report(QStringLiteral("Викторина не сохранена в %1: %2. Файл на диске остался прежним.")
                             .arg(QDir::toNativeSeparators(fromUtf8(quiz_->location()->taskFile.string())), error));
        return false;
    }
    updateTitle();
    // Saving can put a new file in place of the old one, and QFileSystemWatcher stops watching a
    // file that is removed or replaced.
    watchTaskFile();
    // A first save brings the quiz window's pictures.
    scheduleCheck();
    tellSaved();
    return true;
}

bool QuizEditor::saveAs()
{
    takeOpenCell();
    const auto answer = questions_.saveAs(*this, *quiz_);
    if (!answer)
        return false;
    const QuizLocation where = quizInFolder(answer->folder.toStdString());
    // Choosing the folder the quiz is already in counts as an ordinary save: it gets the question
    // about changes on disk, not the one about replacing a stranger's file.
    const bool elsewhere = !quiz_->location() || quiz_->location()->taskFile != where.taskFile;
    if (elsewhere && QFileInfo::exists(fromUtf8(where.taskFile.string()))
        && !questions_.confirm(*this, QStringLiteral("В папке %1 уже есть файл заданий. Заменить его этой "
                                                     "викториной?")
                                          .arg(QDir::toNativeSeparators(answer->folder))))
        return false;
    if ((!elsewhere && !mayWriteOverTaskFile()) || !agreeToUneditedChanges(answer->format))
        return false;
    const QString error = quiz_->saveAs(where, answer->format);
    if (!error.isEmpty()) {
        reporter_.report(QStringLiteral("Викторина не сохранена в %1: %2.")
                             .arg(QDir::toNativeSeparators(fromUtf8(where.taskFile.string())), error));
        return false;
    }
    // The running check uses the DocumentCheck of the old folder, so it is waited for before its
    // successor takes over. checkNow below then replaces its results.
    checkWatcher_.waitForFinished();
    check_ = std::make_shared<DocumentCheck>(where.pictureRoot);
    updateTitle();
    // Pictures are looked up in the quiz's folder, which may be another one now, so the preview is
    // loaded again.
    showPicture();
    checkNow();
    watchTaskFile();
    tellSaved();
    if (elsewhere)
        tellOtherEditor();
    return true;
}

void QuizEditor::tellSaved()
{
    QString text = QStringLiteral("Сохранено: %1")
                       .arg(QDir::toNativeSeparators(fromUtf8(quiz_->location()->taskFile.string())));
    if (!quiz_->keepingNote().isEmpty())
        text += QStringLiteral("; ") + quiz_->keepingNote();
    tell(text);
}

// Says whether the save may go on. Call it only for a quiz that has a location, as both save
// methods make sure.
bool QuizEditor::mayWriteOverTaskFile()
{
    if (!quiz_->changedOnDisk())
        return true;
    const QString taskFile = fromUtf8(quiz_->location()->taskFile.string());
    switch (questions_.changedFile(*this, taskFile)) {
    case ChangedFileAnswer::SaveOver:
        return true;
    case ChangedFileAnswer::Reload:
        // After reading the file again there is nothing left to write, so the save under way ends
        // here with false.
        reloadTaskFile();
        return false;
    case ChangedFileAnswer::Cancel:
        return false;
    }
    return false;
}

void QuizEditor::reloadTaskFile()
{
    const QString taskFile = QDir::toNativeSeparators(fromUtf8(quiz_->location()->taskFile.string()));
    try {
        // On an error the watch, the title and the quiz shown stay as they are; the user gets the
        // reason and can go on editing.
        quiz_->reload();
    } catch (const TaskFileError& error) {
        reporter_.report(QStringLiteral("Файл заданий %1 не перечитан: %2. В редакторе осталась прежняя викторина.")
                             .arg(taskFile, fromUtf8(error.what())));
        return;
    }
    watchTaskFile();
    updateTitle();
    tell(QStringLiteral("Файл заданий перечитан: %1").arg(taskFile));
}

void QuizEditor::watchTaskFile()
{
    // removePaths warns about an empty list, hence the tests. The old paths go first, because
    // after saveAs they can belong to another folder.
    if (!taskFileWatcher_.files().isEmpty())
        taskFileWatcher_.removePaths(taskFileWatcher_.files());
    if (!taskFileWatcher_.directories().isEmpty())
        taskFileWatcher_.removePaths(taskFileWatcher_.directories());
    if (!quiz_->location())
        return;
    const QString taskFile = fromUtf8(quiz_->location()->taskFile.string());
    // A network folder may send no changes; the check at save holds there.
    if (QFileInfo::exists(taskFile))
        taskFileWatcher_.addPath(taskFile);
    // The folder is watched as well as the file: a program that saves by replacing the file ends
    // the file's own watch, and the folder's signal then tells of the new one.
    const QString folder = QFileInfo(taskFile).absolutePath();
    if (QFileInfo(folder).isDir())
        taskFileWatcher_.addPath(folder);
}

void QuizEditor::takeChangeOnDisk()
{
    // Set up again first, as the signal may mean that the file was replaced and is no longer
    // watched. The folder also reports changes to other files, so changedOnDisk decides whether
    // this one matters.
    watchTaskFile();
    if (!quiz_->changedOnDisk())
        return;
    const QModelIndex cell = itemsView_->currentIndex();
    // Text in an open cell has not reached the quiz, so hasUnsavedChanges does not know of it;
    // reading the file again would lose it.
    const bool typing = cell.isValid() && itemsView_->indexWidget(cell);
    if (quiz_->hasUnsavedChanges() || typing) {
        tell(QStringLiteral("Файл заданий изменён другой программой; перед сохранением редактор спросит, что с ним "
                            "делать"));
        return;
    }
    reloadTaskFile();
}

void QuizEditor::tellOtherEditor()
{
    if (!quiz_->otherEditor() || !quiz_->location())
        return;
    reporter_.report(QStringLiteral("Викторина %1 уже открыта в другом редакторе (%2). Её можно править и здесь, "
                                    "но правки, сохранённые там, этот редактор не запишет поверх молча: перед "
                                    "таким сохранением он спросит, что делать.")
                         .arg(QDir::toNativeSeparators(fromUtf8(quiz_->location()->taskFile.string())),
                              *quiz_->otherEditor()));
}

// Finds out what a save would change beyond the user's edits and asks about it before anything is
// written. False means that the save must not go on. An empty format stands for the document's
// own.
bool QuizEditor::agreeToUneditedChanges(const std::optional<TaskFileFormat>& format)
{
    // The chosen format is tried on a copy, so a refused question leaves the quiz with the format
    // it had.
    const auto planned = [&] {
        if (!format)
            return uneditedChanges(quiz_->document());
        TaskDocument document = quiz_->document();
        chooseFormat(document, *format);
        return uneditedChanges(document);
    };
    // Without anyone to answer, nothing unasked is written.
    const auto ask = [this](const SaveQuestion& question) {
        return questions_.beforeSave ? questions_.beforeSave(*this, question) : SaveChoice::Cancel;
    };
    UneditedChanges changes = planned();
    // Asked apart from the encoding, and only once, since replacing characters later does not
    // close a block. Any answer but Save stops the save.
    if (!changes.closedTopics.empty()
        && ask({SaveQuestion::Kind::CloseBlock, closeBlockQuestion(changes), false}) != SaveChoice::Save)
        return false;
    const TaskFileFormat current = format ? *format : quiz_->document().format;
    // A set format means that the save would change the file's format unasked. Save and Cancel
    // leave the loop at once; Replace edits the texts and plans again, which either clears the
    // format or brings the question back.
    while (changes.format) {
        const bool canReplace = !changes.lackingCharacters.empty() && !changes.lackingInPictureName;
        switch (ask({SaveQuestion::Kind::MoveToUtf8, moveQuestion(changes, current, canReplace), canReplace})) {
        case SaveChoice::Save:
            return true;
        case SaveChoice::Replace:
            // Counts an answer that was not offered as a refusal, so the loop cannot go round with
            // nothing to replace.
            if (!canReplace)
                return false;
            replaceLackingCharacters();
            // Other texts may still keep the file from its code page.
            changes = planned();
            break;
        case SaveChoice::Cancel:
            return false;
        }
    }
    return true;
}

void QuizEditor::replaceLackingCharacters()
{
    struct Replacement {
        int topic;
        // A topic's name goes through the same list, told apart by this value; its field is then
        // not used.
        int row;  // -1 for the topic's name
        EditedQuiz::Field field;
        std::string text;
    };
    // Collected first and applied afterwards, because the loops below hold references into the
    // quiz that an edit could make invalid.
    std::vector<Replacement> replacements;
    const auto replace = [&](const std::string& text, int topic, int row, EditedQuiz::Field field) {
        // One lacking character is enough to know that the text needs replacing, so no more are
        // asked for.
        if (lackingFromWindows1251(text, 1).empty())
            return;
        replacements.push_back({topic, row, field, withWindows1251Characters(fromUtf8(text)).toStdString()});
    };
    for (int t = 0; t < quiz_->topicCount(); ++t) {
        replace(quiz_->topic(t).name, t, -1, EditedQuiz::Field::Answer);
        for (int row = 0; row < quiz_->itemCount(t); ++row) {
            const DocumentItem& item = quiz_->topic(t).items[static_cast<std::size_t>(row)];
            // A line read in Windows-1251 and not edited holds nothing else.
            if (const SourceLine* source = item.unchangedSource();
                source && source->encoding == TaskFileEncoding::Windows1251)
                continue;
            replace(item.question(), t, row, EditedQuiz::Field::Question);
            replace(item.answer(), t, row, EditedQuiz::Field::Answer);
        }
    }
    // Leaves before beginMacro, which would otherwise put an empty step into the undo history.
    if (replacements.empty())
        return;
    // The macro joins the single edits into one step, so one undo brings all the characters back.
    quiz_->history().beginMacro(QStringLiteral("Замена знаков, которых нет в Windows-1251"));
    for (const Replacement& replacement : replacements) {
        if (replacement.row < 0)
            quiz_->renameTopic(replacement.topic, replacement.text);
        else
            quiz_->setItemText(replacement.topic, replacement.row, replacement.field, replacement.text);
    }
    quiz_->history().endMacro();
}

void QuizEditor::playInTrainer()
{
    takeOpenCell();
    // The trainer gets a location on disk, so a new quiz is saved even when it has no changes.
    // After a successful save the location is set, as the line below needs.
    if ((isWindowModified() || quiz_->isNew()) && !save())
        return;
    emit playRequested(*quiz_->location());
}

void QuizEditor::closeEvent(QCloseEvent* event)
{
    // Before the test below, so that text still in an open cell counts as a change and is not lost
    // without a question.
    takeOpenCell();
    if (isWindowModified()) {
        switch (questions_.saveChanges(*this)) {
        case QMessageBox::Save:
            // A save that failed or was cancelled keeps the window open, with the edits in it.
            if (!save()) {
                event->ignore();
                return;
            }
            break;
        case QMessageBox::Discard:
            break;
        // Takes in Cancel and whatever other value comes back, so only a clear answer closes the
        // window.
        default:
            event->ignore();
            return;
        }
    }
    // Stops a pending look at the file, so that the closed window does not read it again. The lock
    // is given up here already, since the window object can live on after it is closed.
    diskChangeTimer_.stop();
    quiz_->releaseLock();
    event->accept();
}

void QuizEditor::scheduleCheck()
{
    // Marks a check still running as out of date; checkFinished compares the numbers before it
    // shows a result.
    ++version_;
    updateTitle();
    checkTimer_.start();
}

void QuizEditor::startCheck()
{
    checkTimer_.stop();
    // One check runs at a time. A request that comes meanwhile is only noted, and checkFinished
    // starts it once the thread is done.
    if (checkWatcher_.isRunning()) {
        checkAgain_ = true;
        return;
    }
    checkAgain_ = false;
    // Remembers which state the copy below shows. If version_ is 7 now and an edit makes it 8, the
    // result for 7 is not shown.
    checkedVersion_ = version_;
    // The checks read a copy, so that the quiz can be edited meanwhile.
    checkWatcher_.setFuture(QtConcurrent::run(
        [check = check_, document = quiz_->document()] { return check->check(document); }));
}

void QuizEditor::checkFinished()
{
    // The number of results is tested as well, because a future that ended without one has nothing
    // for result() to return.
    if (checkedVersion_ == version_ && checkWatcher_.future().resultCount() > 0) {
        problems_ = checkWatcher_.result();
        showProblems();
    }
    // Serves the request noted in startCheck, also when the result just delivered was too old to
    // show.
    if (checkAgain_)
        startCheck();
}

// Checks at once in the window's own thread, for changes to picture files or the folder that
// should show without delay. It waits for the running check first, so that two do not use check_
// at the same time.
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
    // Adds to the list and to problemPlaces_ together, so that an entry's row is its index there.
    // Entries with topic -1 lead nowhere when activated.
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

    // Counted before the problems are added, so that the total in the label is notes plus
    // problems, including problems that are not listed.
    const std::size_t notes = static_cast<std::size_t>(problemsView_->count());

    std::map<int, QStringList> byTopic;
    std::size_t listed = 0;
    for (const DocumentProblem& problem : problems_) {
        const QString message = fromUtf8(problem.message);
        // Past the limit a problem gets no line but still goes to byTopic, so its topic stays
        // marked. With 620 problems 500 are listed, and the last line counts the other 120.
        const bool shown = listed < kMostProblemsListed;
        listed += shown ? 1 : 0;
        if (!problem.place) {
            if (shown)
                add(message, -1, -1);
            continue;
        }
        const int topic = static_cast<int>(problem.place->topic);
        // A problem of the topic as a whole has no item; row -1 then chooses the text without a
        // row number and leads to the topic's name.
        const int row = problem.place->item ? static_cast<int>(*problem.place->item) : -1;
        byTopic[topic] << message;
        if (!shown)
            continue;
        // The problems can be older than the quiz when a topic has been removed since, so the
        // index is tested before the name is read.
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
    // The label's & marks its shortcut letter and is taken out of the name given to screen
    // readers. text() returns a copy, so the label keeps it.
    problemsView_->setAccessibleName(problemsLabel_->text().remove(QLatin1Char('&')));
}

// Gives the table the marks of the topic it shows. It runs when the problems change and when
// showTopic switches the table, since the model holds marks by row only.
void QuizEditor::showRowProblems()
{
    const int shownTopic = itemModel_->topic();
    std::map<int, QStringList> byRow;
    for (const DocumentProblem& problem : problems_) {
        // Problems without an item belong to no row; they are marked in the list of topics
        // instead.
        if (problem.place && static_cast<int>(problem.place->topic) == shownTopic && problem.place->item)
            byRow[static_cast<int>(*problem.place->item)] << fromUtf8(problem.message);
    }
    itemModel_->setProblems(std::move(byRow));
}

void QuizEditor::problemActivated(int entry)
{
    // Covers -1, which the list gives for an item it does not hold, and numbers past the end.
    if (entry < 0 || static_cast<std::size_t>(entry) >= problemPlaces_.size())
        return;
    const auto [topic, row] = problemPlaces_[static_cast<std::size_t>(entry)];
    if (topic < 0)
        return;
    goTo(topic, row);
    // The focus goes to where the problem can be mended: the table for a row, the name field for a
    // topic as a whole.
    if (row >= 0)
        itemsView_->setFocus();
    else
        nameEdit_->setFocus();
}

// The real dialogs for export and import, apart from those of dialogs(). They return an empty text
// or an empty optional when the user cancels, which the callers take as a quiet end.
QuizEditor::ExchangeQuestions QuizEditor::exchangeDialogs()
{
    ExchangeQuestions questions;
    questions.fileToWrite = [](QWidget& window, const QString& title, const QString& filter, const QString& suffix) {
        guardToolkitSettings();
        QFileDialog dialog(&window, title, QDir::homePath(), filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    questions.folder = [](QWidget& window) {
        guardToolkitSettings();
        return QFileDialog::getExistingDirectory(&window, QStringLiteral("Папка для файлов Aiken"), QDir::homePath(),
                                                 QFileDialog::DontUseNativeDialog);
    };
    questions.fileToImport = [](QWidget& window) {
        guardToolkitSettings();
        return QFileDialog::getOpenFileName(
            &window, QStringLiteral("Импорт тем"), QDir::homePath(),
            QStringLiteral("Словари, таблицы и выгрузки Anki (*.kvtml *.csv *.tsv *.txt *.KVTML *.CSV *.TSV *.TXT);;"
                           "Все файлы (*)"),
            nullptr, QFileDialog::DontUseNativeDialog);
    };
    questions.languages = [](QWidget& window, const std::vector<std::string>& languages) -> std::optional<KvtmlSides> {
        QStringList names;
        for (const std::string& language : languages)
            names << QString::fromStdString(language);
        bool ok = false;
        const QString question = QInputDialog::getItem(&window, QStringLiteral("Импорт словаря"),
                                                       QStringLiteral("Язык вопросов:"), names, 0, false, &ok);
        if (!ok)
            return std::nullopt;
        // Starts on the second language, as the box before starts on the first. importTopics asks
        // only when there are more than two, so index 1 exists.
        const QString answer = QInputDialog::getItem(&window, QStringLiteral("Импорт словаря"),
                                                     QStringLiteral("Язык ответов:"), names, 1, false, &ok);
        if (!ok)
            return std::nullopt;
        // The boxes cannot be edited, so the names chosen come from the list and indexOf finds
        // them.
        return KvtmlSides{static_cast<std::size_t>(names.indexOf(question)),
                          static_cast<std::size_t>(names.indexOf(answer))};
    };
    return questions;
}

void QuizEditor::setExchangeQuestions(ExchangeQuestions questions)
{
    // Replaces the whole set. Unlike setQuestions it fills nothing in, so the functions for the
    // commands in use must be given.
    exchangeQuestions_ = std::move(questions);
}

void QuizEditor::makeExchangeActions(QMenu& file)
{
    file.addSeparator();
    QAction* import = file.addAction(QStringLiteral("&Импорт…"), this, &QuizEditor::askAndImportTopics);
    import->setObjectName(QStringLiteral("importTopicsAction"));
    import->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    import->setStatusTip(QStringLiteral("Темы из словаря KWordQuiz или Parley (KVTML), из таблицы или выгрузки Anki"));
    QMenu* moodle = file.addMenu(QStringLiteral("Экспорт для &Moodle"));
    QAction* gift = moodle->addAction(QStringLiteral("Файл &GIFT…"), this, &QuizEditor::askAndExportGift);
    gift->setObjectName(QStringLiteral("exportGiftAction"));
    QAction* aiken = moodle->addAction(QStringLiteral("Файлы &Aiken, по одному на тему…"), this,
                                       &QuizEditor::askAndExportAiken);
    aiken->setObjectName(QStringLiteral("exportAikenAction"));
    QAction* table = file.addAction(QStringLiteral("Экспорт в &таблицу…"), this, &QuizEditor::askAndExportTable);
    table->setObjectName(QStringLiteral("exportTableAction"));
    QAction* print = file.addAction(QStringLiteral("Пе&чать теста…"), this, &QuizEditor::askAndPrintTest);
    print->setObjectName(QStringLiteral("printTestAction"));
    print->setShortcut(QKeySequence::Print);
}

std::string QuizEditor::quizName() const
{
    // The folder's name stands for the quiz on paper and in the GIFT file; a quiz not saved yet
    // has none and gets a general name.
    if (quiz_->location())
        return quizFolderName(*quiz_->location());
    return "Новая викторина";
}

void QuizEditor::askAndPrintTest()
{
    takeOpenCell();
    PaperTestDialog::askAndPreview(*this, quizName(), drawableTopics(quiz_->document().topics), reporter_);
}

void QuizEditor::askAndExportGift()
{
    takeOpenCell();
    const QString path = exchangeQuestions_.fileToWrite(*this, QStringLiteral("Экспорт для Moodle"),
                                                        QStringLiteral("GIFT (*.gift *.txt)"), QStringLiteral("gift"));
    if (!path.isEmpty())
        exportGift(path);
}

void QuizEditor::askAndExportAiken()
{
    takeOpenCell();
    const QString folder = exchangeQuestions_.folder(*this);
    if (!folder.isEmpty())
        exportAiken(folder);
}

void QuizEditor::askAndExportTable()
{
    takeOpenCell();
    const QString csv = QStringLiteral("CSV, UTF-8 (*.csv)");
    const QString path = exchangeQuestions_.fileToWrite(*this, QStringLiteral("Экспорт в таблицу"),
                                                        csv + QStringLiteral(";;TSV, UTF-8 (*.tsv *.txt)"),
                                                        QStringLiteral("csv"));
    // The ending of the path decides, not the filter chosen in the dialog: words.TSV and words.txt
    // are written as TSV, any other name as CSV.
    if (!path.isEmpty())
        exportTable(path, path.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive)
                                  || path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
                              ? TableKind::Tsv
                              : TableKind::Csv);
}

void QuizEditor::askAndImportTopics()
{
    const QString path = exchangeQuestions_.fileToImport(*this);
    if (!path.isEmpty())
        importTopics(path);
}

namespace {

QString listed(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    return texts.join(QStringLiteral(";\n"));
}

}  // namespace

void QuizEditor::exportGift(const QString& path)
{
    // Drawn once, and the count, the file and the list of questions left out come from this one
    // result, so they agree.
    const ExportDraw draw = drawExportQuestions(quiz_->document().topics);
    std::size_t count = 0;
    for (const ExportTopic& topic : draw.topics)
        count += topic.questions.size();
    // Questions are counted, not topics, because a topic in the draw may have none. An existing
    // file is then not replaced by one without questions.
    if (count == 0) {
        reporter_.report(QStringLiteral("Экспортировать нечего: ни к одному вопросу не набрать пяти разных ответов."));
        return;
    }
    const QString error = writeWholeFile(path, QByteArray::fromStdString(writeGift(quizName(), draw)));
    if (!error.isEmpty()) {
        reporter_.report(QStringLiteral("Файл %1 не записан: %2.").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    tell(QStringLiteral("Записано вопросов: %1 в %2").arg(count).arg(QDir::toNativeSeparators(path)));
    if (!draw.leftOut.empty())
        reporter_.report(QStringLiteral("Не записаны вопросы:\n%1.").arg(listed(draw.leftOut)));
}

void QuizEditor::exportAiken(const QString& folder)
{
    const ExportDraw draw = drawExportQuestions(quiz_->document().topics);
    // A copy, because draw is constant and writeAiken takes the list by reference to add what it
    // leaves out itself.
    std::vector<std::string> leftOut = draw.leftOut;
    const std::vector<AikenFile> files = writeAiken(draw, leftOut);
    if (files.empty()) {
        reporter_.report(QStringLiteral("Экспортировать нечего: ни к одному вопросу не набрать пяти разных ответов."));
        return;
    }
    const QDir into(folder);
    // All the names taken are gathered first, so one question covers them and a refusal comes
    // before any file is written.
    QStringList existing;
    for (const AikenFile& file : files)
        if (QFileInfo::exists(into.filePath(QString::fromStdString(file.name))))
            existing << QString::fromStdString(file.name);
    if (!existing.isEmpty()
        && !questions_.confirm(*this, QStringLiteral("В папке %1 уже есть файлы %2. Заменить их?")
                                          .arg(QDir::toNativeSeparators(folder), existing.join(QStringLiteral(", ")))))
        return;
    for (const AikenFile& file : files) {
        const QString path = into.filePath(QString::fromStdString(file.name));
        const QString error = writeWholeFile(path, QByteArray::fromStdString(file.bytes));
        // Stops at the first failure. Files written before it stay in the folder, and the message
        // names the one that failed.
        if (!error.isEmpty()) {
            reporter_.report(QStringLiteral("Файл %1 не записан: %2.").arg(QDir::toNativeSeparators(path), error));
            return;
        }
    }
    tell(QStringLiteral("Записано файлов Aiken: %1 в %2").arg(files.size()).arg(QDir::toNativeSeparators(folder)));
    if (!leftOut.empty())
        reporter_.report(QStringLiteral("Не записаны вопросы:\n%1.").arg(listed(leftOut)));
}

void QuizEditor::exportTable(const QString& path, TableKind kind)
{
    std::vector<std::string> leftOut;
    // leftOut is filled by this call; it is reported only after the table has been written, so a
    // failed write gives one message and not two.
    const std::string table = writeQuizTable(quiz_->document().topics, kind, leftOut);
    const QString error = writeWholeFile(path, QByteArray::fromStdString(table));
    if (!error.isEmpty()) {
        reporter_.report(QStringLiteral("Файл %1 не записан: %2.").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    tell(QStringLiteral("Записано: %1").arg(QDir::toNativeSeparators(path)));
    if (!leftOut.empty())
        reporter_.report(QStringLiteral("Не записаны:\n%1.").arg(listed(leftOut)));
}

void QuizEditor::importTopics(const QString& path)
{
    takeOpenCell();
    ImportedTopics imported;
    try {
        const ImportSource source = openImport(path.toStdString());
        std::optional<KvtmlSides> sides;
        // Which side asks and which answers is the user's choice only with more than two
        // languages. Otherwise sides stays empty and the import decides.
        if (source.languages.size() > 2) {
            sides = exchangeQuestions_.languages(*this, source.languages);
            if (!sides)
                return;
        }
        // The method hides the function of the same name, so the namespace is written out.
        imported = trainer::importTopics(source, sides);
    } catch (const ImportError& error) {
        reporter_.report(QStringLiteral("Файл %1 не импортирован: %2.")
                             .arg(QDir::toNativeSeparators(path), QString::fromStdString(error.what())));
        return;
    }
    // The new topics go to the end, so the old count is the index of the first of them. With 4
    // topics in the quiz the view goes to index 4.
    const int first = quiz_->topicCount();
    const int topics = static_cast<int>(imported.topics.size());
    // Counted before the next line moves the topics out of imported.
    const std::size_t items = imported.itemCount();
    quiz_->insertTopics(first, std::move(imported.topics), QStringLiteral("Импорт тем"));
    if (topics > 0)
        goTo(first, -1);
    QString told = QStringLiteral("Импортировано тем: %1, вопросов: %2").arg(topics).arg(items);
    for (const std::string& note : imported.notes)
        told += QStringLiteral("; ") + QString::fromStdString(note);
    tell(told);
    // One report at most: texts left out explain an empty import well enough, so the message about
    // a file without questions comes only when nothing was left out.
    if (!imported.leftOut.empty())
        reporter_.report(QStringLiteral("Не перенесены тексты, которые нельзя записать в файл заданий:\n%1.")
                             .arg(listed(imported.leftOut)));
    else if (topics == 0)
        reporter_.report(QStringLiteral("В файле %1 нет вопросов для викторины.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace trainer
