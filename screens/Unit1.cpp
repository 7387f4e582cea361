/*
 * Shows the topics as rows of a picture and a button, and starts an attempt when one is pressed.
 * Rows are made when they scroll into view or need the focus; until then their entries in
 * topicImages_ and topicButtons_ are null, so code that uses them must test or call makeRow()
 * first. Pictures of the rows not made are checked after the first paint, so that their errors are
 * still reported. The mode setting takes the place of the list within the same window.
 */
#include "screens/Unit1.h"

#include "pictures/PictureNames.h"
#include "pictures/TopicPicture.h"
#include "screens/Accessibility.h"
#include "screens/FocusRing.h"
#include "screens/FormSetup.h"
#include "screens/ScreenFit.h"
#include "screens/PaperTestDialog.h"
#include "screens/QuizDialog.h"
#include "ui_Unit1.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <string>
#include <utility>

namespace trainer {
namespace {

constexpr int kPictureWidth = 230;
constexpr int kRowHeight = 115;  // a topic picture's height
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 50;
// The button covers 30 to 80 of the picture's 115 pixels of height.
constexpr int kButtonDrop = 30;  // button top below its picture's top
constexpr int kMiddleMargin = 10;
// Gap between rows when more than four topics make the panel scroll.
constexpr int kScrollingGap = 13;
constexpr int kMostTopicsWithoutScrolling = 4;

// The last row that a view of the panel from `viewTop` down shows, counted
// past the last topic, when rows are `pitch` apart.
int lastRowInView(int viewTop, int pitch)
{
    // Whole-number division gives the row at the view's lower edge; the caller cuts it to the last
    // topic.
    return (viewTop + TForm1::kClientHeight) / pitch;
}

}  // namespace

TForm1::TForm1(SharedState& state, AttemptEngine& engine, ErrorReporter& reporter, const PictureLoader& pictures,
               QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), state_(state), engine_(engine), reporter_(reporter),
      pictures_(pictures), askQuiz_(QuizDialog::ask)
{
    installAccessibleRoles();
    useFallbackFonts(*this);
    ui->setupUi(this);
    useMenuBarFromKeyboard(*ui->MainMenu1);
    showFocusRing(*this);
    ui->centralwidget->setFixedSize(kClientWidth, kClientHeight);
    fixClientSize(*this, QSize(kClientWidth, kClientHeight + ui->MainMenu1->heightForWidth(kClientWidth)));
    centreOnScreen(*this);
    keepInsideScreen(*this);

    readAsRows(*ui->Panel1, *this);
    connect(ui->N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->TopicArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &TForm1::makeRowsInView);
    // Kept before any topics are laid out: a long list enlarges both widgets, and showTopics()
    // must return to these sizes for a short one.
    designedAreaSize_ = ui->TopicArea->size();
    designedPanelSize_ = ui->Panel1->size();

    auto* open = new QAction(QStringLiteral("Открыть…"), this);
    open->setObjectName(QStringLiteral("openAction"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &TForm1::openClick);
    ui->MainMenu1->addAction(open);

    auto* create = new QAction(QStringLiteral("Создать викторину…"), this);
    create->setObjectName(QStringLiteral("newQuizAction"));
    create->setShortcut(QKeySequence::New);
    connect(create, &QAction::triggered, this, &TForm1::newQuizAsked);
    ui->MainMenu1->addAction(create);
    auto* change = new QAction(QStringLiteral("Изменить викторину…"), this);
    change->setObjectName(QStringLiteral("editQuizAction"));
    change->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    connect(change, &QAction::triggered, this, &TForm1::editQuizAsked);
    ui->MainMenu1->addAction(change);
    auto* printTest = new QAction(QStringLiteral("Печать теста…"), this);
    printTest->setObjectName(QStringLiteral("printTestAction"));
    printTest->setShortcut(QKeySequence::Print);
    // The folder and topics are read when the action is triggered, so the test printed is that of
    // the quiz open then.
    connect(printTest, &QAction::triggered, this,
            [this] { PaperTestDialog::askAndPreview(*this, state_.quizFolder, state_.topics, reporter_); });
    ui->MainMenu1->addAction(printTest);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    state_.reset();
    state_.topics.clear();
}

void TForm1::setQuizQuestion(QuizQuestion question)
{
    askQuiz_ = std::move(question);
}

QSize TForm1::picturePixels(qreal devicePixelRatio)
{
    // At a ratio of 2 this is 460 by 230, so the picture is loaded with a pixel for each one on
    // the screen.
    return QSize(kPictureWidth, kRowHeight) * devicePixelRatio;
}

void TForm1::showTopics()
{
    qDeleteAll(topicImages_);
    qDeleteAll(topicButtons_);
    // Cleared before the scroll bar is moved: setValue() may call makeRowsInView(), which finds no
    // rows in an empty list and so does not touch the deleted widgets.
    topicImages_.clear();
    topicButtons_.clear();
    ui->TopicArea->verticalScrollBar()->setValue(0);
    ui->TopicArea->resize(designedAreaSize_);
    ui->Panel1->resize(designedPanelSize_);
    // True stands for a picture not known to be bad. A failed check turns it false, and makeRow()
    // then skips the load, so the same error is not reported twice.
    pictureChecked_.assign(state_.topics.size(), true);
    layOutTopics();
    focusFirstTopic();
    checkOtherPicturesOncePainted();
}

void TForm1::checkOtherPicturesOncePainted()
{
    // Before the first paint the checks are just noted as due, and paintEvent() comes back for
    // them. If topics are shown between that paint and its queued call, the checks run here and
    // the flag is cleared, so they do not run twice.
    checksWaitForPaint_ = !painted_;
    if (painted_)
        reportPicturesOfRowsNotMade();
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (painted_)
        return;
    painted_ = true;
    // Queued, so that the checks start once this paint has reached the
    // screen rather than compete with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (checksWaitForPaint_)
                checkOtherPicturesOncePainted();
        },
        Qt::QueuedConnection);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // focus then stays where the user left it.
    if (!event->spontaneous())
        focusFirstTopic();
}

void TForm1::focusFirstTopic()
{
    // isVisibleTo() is true even before the window itself is shown, so the focus can be set ahead
    // of time, but false while the mode setting hides the panel.
    if (topicButtons_.empty() || !ui->Panel1->isVisibleTo(this))
        return;
    if (!topicButtons_.front())
        makeRow(0);
    topicButtons_.front()->setFocus(Qt::OtherFocusReason);
}

void TForm1::reportPicturesOfRowsNotMade()
{
    for (std::size_t i = 0; i < topicButtons_.size(); ++i) {
        // Rows already made have reported their picture's errors on loading, so they are passed
        // over.
        if (!topicButtons_[i] && pictureChecked_[i])
            pictureChecked_[i] =
                runReported(reporter_, [&] { pictures_.check(topicPictureName(state_.topics[i])); });
    }
}

void TForm1::layOutTopics()
{
    const int topicCount = static_cast<int>(state_.topics.size());
    rowMiddle_ = ui->Panel1->width() / 2;
    int gap = kScrollingGap;
    if (topicCount <= kMostTopicsWithoutScrolling) {
        // Room is reckoned for one row more than there are topics, left empty at the bottom. Three
        // topics give c = 4: the panel's height less 460 is shared among 5 gaps.
        const int c = topicCount + 1;
        gap = (ui->Panel1->height() - c * kRowHeight) / (c + 1);
    } else {
        // More rows than fit: the panel grows to hold them all and
        // scrolls within the client area.
        ui->TopicArea->resize(kClientWidth, kClientHeight);
        const int scrollBarWidth = ui->TopicArea->verticalScrollBar()->sizeHint().width();
        // Five topics need 5 * 115 + 6 * 13 = 653 pixels, with a gap above the first row and below
        // the last. The scroll bar's width is taken off so that it covers no part of a row.
        ui->Panel1->resize(kClientWidth - scrollBarWidth, topicCount * kRowHeight + (topicCount + 1) * gap);
    }

    rowGap_ = gap;
    // The null entries must be in place before makeRowsInView(), which takes the number of rows
    // from them.
    topicImages_.assign(state_.topics.size(), nullptr);
    topicButtons_.assign(state_.topics.size(), nullptr);
    makeRowsInView();
}

void TForm1::makeRowsInView()
{
    const int pitch = rowGap_ + kRowHeight;
    const int viewTop = ui->TopicArea->verticalScrollBar()->value();
    // With a gap of 13 rows are 128 apart, so a view scrolled to 300 starts at row 300 / 128 = 2.
    // With no topics the last row is -1 and the loop does not run.
    const int first = std::max(0, viewTop / pitch);
    const int last = std::min(static_cast<int>(topicButtons_.size()) - 1, lastRowInView(viewTop, pitch));
    for (int i = first; i <= last; ++i) {
        if (!topicButtons_[static_cast<std::size_t>(i)])
            makeRow(static_cast<std::size_t>(i));
    }
}

void TForm1::makeRow(std::size_t index)
{
    const int i = static_cast<int>(index);
    const tzadanie& topic = state_.topics[index];
    const QString name = QString::fromStdString(topic.name);

    auto* image = new QLabel(ui->Panel1);
    image->setObjectName(QStringLiteral("topicImage%1").arg(i));
    image->setGeometry(rowControlRect(i, 0));
    image->setScaledContents(true);
    image->setAccessibleName(name);
    image->show();
    topicImages_[index] = image;

    auto* button = new QPushButton(ui->Panel1);
    button->setObjectName(QStringLiteral("topicButton%1").arg(i));
    button->setGeometry(rowControlRect(i, 1));
    setFittingText(*button, name, button->font());
    button->show();
    connect(button, &QPushButton::clicked, this, [this, index] { Click(index); });
    // Entered before the picture is loaded, so a row whose picture fails still counts as made and
    // is not made again at the next scroll.
    topicButtons_[index] = button;

    // A picture that cannot be shown leaves its frame empty; the topic
    // and the topics after it are still there to choose.
    if (pictureChecked_[index])
        runReported(reporter_,
                    [&] {
                        image->setPixmap(QPixmap::fromImage(
                            loadTopicPicture(pictures_, topic, picturePixels(devicePixelRatioF()))));
                    });
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && ui->RadioGroup1->isVisible()) {
        leaveModeSetting();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Outside a dialog a push button normally answers Space but not Enter, so Enter is turned into
    // a click here.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); enter && button) {
        button->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

int TForm1::rowTop(int i) const
{
    // Row 2 with a gap of 13 starts at 3 * 13 + 2 * 115 = 269.
    return (i + 1) * rowGap_ + i * kRowHeight;
}

int TForm1::rowCount() const
{
    return static_cast<int>(topicButtons_.size());
}

std::vector<QWidget*> TForm1::rowControls(int row) const
{
    const auto i = static_cast<std::size_t>(row);
    // A row not made yet has no controls to give, though rowName() and rowControlRect() still
    // answer for it.
    if (!topicButtons_[i])
        return {};
    return {topicImages_[i], topicButtons_[i]};
}

QString TForm1::rowName(int row) const
{
    return QString::fromStdString(state_.topics[static_cast<std::size_t>(row)].name);
}

QRect TForm1::rowControlRect(int row, int control) const
{
    const int top = rowTop(row);
    // Control 0 is the picture, from 240 to 10 pixels left of the middle; the button starts 10
    // pixels right of it.
    if (control == 0)
        return {rowMiddle_ - kPictureWidth - kMiddleMargin, top, kPictureWidth, kRowHeight};
    return {rowMiddle_ + kMiddleMargin, top + kButtonDrop, kButtonWidth, kButtonHeight};
}

void TForm1::pressRow(int row)
{
    Click(static_cast<std::size_t>(row));
}

bool TForm1::focusNextPrevChild(bool next)
{
    QWidget* focused = focusWidget();
    const auto at = std::find(topicButtons_.begin(), topicButtons_.end(), focused);
    // The focused widget is tested for null first, as a null would match the entry of a row not
    // made yet.
    const bool onTopic = focused && at != topicButtons_.end();
    if (topicButtons_.empty() || !ui->Panel1->isVisible() || (!onTopic && focused != ui->TopicArea))
        return QMainWindow::focusNextPrevChild(next);

    // From the topic list itself, Tab enters at the first topic and
    // Shift+Tab at the last.
    const std::size_t count = topicButtons_.size();
    std::size_t target = next ? 0 : count - 1;
    if (onTopic) {
        const auto index = static_cast<std::size_t>(at - topicButtons_.begin());
        // Adding count before taking 1 keeps the unsigned value from going below zero: of 5
        // topics, Shift+Tab on 0 goes to (0 + 5 - 1) % 5 = 4, and Tab on 4 goes to 0.
        target = next ? (index + 1) % count : (index + count - 1) % count;
    }
    // The target may lie outside the view and not exist yet; it is made first, then focused and
    // scrolled to.
    if (!topicButtons_[target])
        makeRow(target);
    QPushButton* button = topicButtons_[target];
    button->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    ui->TopicArea->ensureWidgetVisible(button);
    return true;
}

void TForm1::Click(std::size_t tag)
{
    // The gate is asked only when no attempt is running, and its no ends the click without a
    // message. A click during an attempt goes straight to the engine.
    if (attemptGate_ && !engine_.running() && !attemptGate_())
        return;
    runReported(reporter_, [&] {
        const StartResult start = engine_.startAttempt(tag);
        if (!start.started) {
            // A refusal without text is passed over in silence; attemptStarted() is not sent in
            // either case.
            if (!start.refusal.empty())
                reporter_.report(userMessage(start.refusal));
            return;
        }
        emit attemptStarted();
    });
}

void TForm1::N1Click()
{
    ui->Panel1->hide();
    ui->TopicArea->hide();
    ui->RadioGroup1->show();
    ui->Button1->show();
    (ui->RadioGroup1Item0->isChecked() ? ui->RadioGroup1Item0 : ui->RadioGroup1Item1)->setFocus();
}

void TForm1::openClick()
{
    const QString path = askQuiz_(*this);
    // An empty path means that no quiz was chosen, and the current one stays.
    if (!path.isEmpty())
        emit quizChosen(path);
}

void TForm1::Button1Click()
{
    showTopicsAgain();
    // The choice takes effect only here; until then the radio buttons may differ from state_.mode.
    state_.mode = ui->RadioGroup1Item0->isChecked() ? Mode::Control : Mode::Training;
}

// Leaves without taking the choice over: the radio buttons are set back to the mode in force, so
// the setting opens with the right one next time.
void TForm1::leaveModeSetting()
{
    (state_.mode == Mode::Control ? ui->RadioGroup1Item0 : ui->RadioGroup1Item1)->setChecked(true);
    showTopicsAgain();
}

void TForm1::showTopicsAgain()
{
    ui->TopicArea->show();
    ui->Panel1->show();
    ui->RadioGroup1->hide();
    ui->Button1->hide();
}

}  // namespace trainer
