/*
 * Drives one attempt of the quiz: each press is passed to the engine, after which the window is
 * redrawn from the engine's view. Showing the window calls prepare, an answer button calls answer
 * and Button1 calls continueAttempt; all three then go through showStep, which copies the view to
 * the controls before it announces a finished attempt. The handlers keep no quiz state of their
 * own. What the window remembers between steps is how things are shown: two captions, the answer
 * font, the serial of the last picture and the pictures decoded so far.
 */
#include "screens/Unit2.h"

#include "pictures/FeedbackPictures.h"
#include "screens/Accessibility.h"
#include "screens/FocusRing.h"
#include "screens/FormSetup.h"
#include "screens/ScreenFit.h"
#include "screens/ReadableColours.h"
#include "screens/RepeatedKeyFilter.h"
#include "ui_Unit2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace trainer {
namespace {

constexpr int kAnswerWidth = 200;
constexpr int kAnswerHeight = 50;
constexpr int kAnswerFontPoints = 10;
// Space kept free right of the question text.
constexpr int kTextMargin = 8;

// The key that presses answer button `position`: 1 to 5.
int answerKey(int position)
{
    // Qt's digit key codes are consecutive, so position 0 gives Key_1 and position 4 gives Key_5.
    return Qt::Key_1 + position;
}

QString qText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

// The serial starts at the engine's present value, so a picture that was set before this window
// existed is not drawn when it is first shown.
TForm2::TForm2(AttemptEngine& engine, ErrorReporter& reporter, const PictureLoader& pictures, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm2>()), engine_(engine), reporter_(reporter), pictures_(pictures),
      shownPictureSerial_(engine.view().pictureSerial)
{
    readAsWindow(*this);
    installAccessibleRoles();
    useFallbackFonts(*this);
    ui->setupUi(this);
    showFocusRing(*this);
    fixClientSize(*this, QSize(kClientWidth, kClientHeight));
    // The captions are saved before the first setDisplayedValue, because showView passes the
    // form's original wording again with each new number.
    errorCaption_ = ui->Panel6->accessibleName();
    runningCaption_ = ui->Panel5->accessibleName();
    setDisplayedValue(*ui->Panel6, errorCaption_, ui->Panel6->text());
    setDisplayedValue(*ui->Panel5, runningCaption_, ui->Panel5->text());

    useReadableCaption(*ui->Button1, QPalette::Shadow);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    // Needs the Panel2 that setupUi made, and has to run before the tab order and answerFont_
    // below, which read answerButtons_.
    CreatCn();
    // The feedback picture takes the focus from Tab, for screen readers,
    // but never from a click. The heading is given the focus only by the
    // window: a label that Tab reaches is drawn a pixel lower.
    ui->Image1->setFocusPolicy(Qt::TabFocus);
    // Starting from the front button makes the first round compare it with itself, which the check
    // skips. The chain then runs through the answers to Button1 and Image1.
    QWidget* previous = answerButtons_.front();
    for (QPushButton* next : answerButtons_) {
        if (next != previous)
            setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, ui->Button1);
    setTabOrder(ui->Button1, ui->Image1);
    // These are the keys keyPressEvent acts on. A key added there belongs here too, or holding it
    // down can act repeatedly.
    QSet<int> actingKeys{Qt::Key_Return, Qt::Key_Enter};
    for (int i = 0; i < kAnswerCount; ++i)
        actingKeys.insert(answerKey(i));
    new RepeatedKeyFilter(*this, actingKeys);
    // Kept so that each text is fitted starting from the designed font, not from whatever the
    // previous answer left on the button.
    answerFont_ = answerButtons_.front()->font();
    ui->Label1->adjustSize();
    ui->Label2->adjustSize();
    fitWidthToText(*ui->Label3);
    fitWidthToText(*ui->Label4);
    centreOnScreen(*this);
    keepInsideScreen(*this);
}

// Defined here because deleting the Ui::TForm2 held by unique_ptr needs its complete type, which
// the header only declares.
TForm2::~TForm2() = default;

// Divides the panel's height into equal slots and puts each button half its own height below the
// top of its slot. With five buttons and a panel 400 high, the step is 80 and the tops are at 25,
// 105, 185, 265 and 345, the last button ending at 395. A step under 75 would push the last one
// past the panel's bottom edge.
void TForm2::CreatCn()
{
    const int left = ui->Panel2->width() / 2 - kAnswerWidth / 2;
    const int step = ui->Panel2->height() / kAnswerCount;
    for (int i = 0; i < kAnswerCount; ++i) {
        auto* button = new QPushButton(ui->Panel2);
        button->setObjectName(QStringLiteral("answerButton%1").arg(i));
        button->setGeometry(left, i * step + kAnswerHeight / 2, kAnswerWidth, kAnswerHeight);
        QFont font = button->font();
        font.setPointSize(kAnswerFontPoints);
        button->setFont(font);
        // An explicitly hidden child stays hidden when its window is shown, so no button appears
        // before showView decides which are needed.
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { clickBUT(i); });
        answerButtons_[static_cast<std::size_t>(i)] = button;
    }
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Preparing then would restart an attempt that is under way.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    for (int i = 0; i < kAnswerCount; ++i) {
        if (key == answerKey(i)) {
            pressFromKeyboard(*answerButtons_[static_cast<std::size_t>(i)]);
            // The number key is used up even when its button cannot be pressed, so it does not
            // travel on to a parent.
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        pressFromKeyboard(*ui->Button1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm2::pressFromKeyboard(QPushButton& button)
{
    // isEnabled() is also false while Panel2 is disabled, so switching off the panel blocks the
    // number keys too. The visibility test matters because click() works on a hidden button.
    if (button.isVisible() && button.isEnabled())
        button.click();
}

void TForm2::FormShow()
{
    attemptPictures_.fill(QPixmap());
    // If the engine fails before returning a result, step is still Continues, so the attempt is
    // not announced as finished.
    StepResult step = StepResult::Continues;
    runReported(reporter_, [&] { step = engine_.prepare(); });
    showStep(step, Spoken::Question);
}

void TForm2::Button1Click()
{
    StepResult step = StepResult::Continues;
    runReported(reporter_, [&] { step = engine_.continueAttempt(); });
    showStep(step, Spoken::Question);
}

void TForm2::clickBUT(int tag)
{
    StepResult step = StepResult::Continues;
    runReported(reporter_, [&] { step = engine_.answer(tag); });
    showStep(step, Spoken::Feedback);
}

void TForm2::FormClose()
{
    // The window may also be closed when no attempt is running; closed() is emitted in both cases.
    if (engine_.running())
        engine_.abandon();
    emit closed();
}

void TForm2::showStep(StepResult step, Spoken spoken)
{
    showView(spoken);
    // Emitted last, so receivers find the final view already on the controls.
    if (step == StepResult::Finished)
        emit attemptFinished();
}

void TForm2::showView(Spoken spoken)
{
    const QuizView& view = engine_.view();
    setWindowTitleAsWritten(*this, qText(view.caption));
    setAccessibleNameOnChange(*this, QStringLiteral("Викторина: %1").arg(qText(view.caption)));

    ui->Label2->setText(qText(view.heading));
    ui->Label2->adjustSize();
    ui->Label2->setVisible(view.headingVisible);
    // The text wraps at the panel's width less the label's left edge and the margin: a panel of
    // 600 with the label at 16 leaves 576.
    setWrappingText(*ui->Label1, qText(view.questionText), ui->Panel1->width() - ui->Label1->x() - kTextMargin);
    ui->Label1->setVisible(view.questionVisible);
    // Reads the name of Label1, so it has to follow the new question text; likewise Image1 below
    // takes its description from Panel6 after the count is updated.
    setAccessibleDescriptionOnChange(*ui->Label2, ui->Label1->accessibleName());

    setDisplayedValue(*ui->Panel6, errorCaption_, qText(view.errorDisplay));
    ui->Panel6->setVisible(view.errorDisplayVisible);
    ui->Label4->setVisible(view.errorDisplayVisible);
    setDisplayedValue(*ui->Panel5, runningCaption_, qText(view.runningDisplay));
    setAccessibleDescriptionOnChange(*ui->Image1, ui->Panel6->accessibleName());

    for (std::size_t i = 0; i < answerButtons_.size(); ++i)
        setFittingText(*answerButtons_[i], qText(view.answers[i].text), answerFont_);
    ui->Button1->setText(qText(view.continueCaption));
    // The serial is compared, not the picture, since two answers in a row may bring the same
    // picture. An unchanged serial leaves the frame alone.
    if (view.pictureSerial != shownPictureSerial_) {
        shownPictureSerial_ = view.pictureSerial;
        showPicture(view.picture);
    }

    // The focus moves before an answer button it may be on is hidden, so
    // that it goes straight to what is to be read.
    if (spoken == Spoken::Question && ui->Label2->isVisible())
        moveFocusToBeRead(*ui->Label2);
    else if (spoken == Spoken::Feedback)
        moveFocusToBeRead(*ui->Image1);

    for (std::size_t i = 0; i < answerButtons_.size(); ++i)
        answerButtons_[i]->setVisible(view.answers[i].visible);
    ui->Panel2->setEnabled(view.answersEnabled);
    // Has to come last, as it judges the focus by what the lines above have hidden or disabled.
    keepFocusReachable();
}

void TForm2::showPicture(FeedbackPicture picture)
{
    // A picture that cannot be loaded leaves the frame empty rather than
    // showing the previous answer's picture.
    ui->Image1->clear();
    const FeedbackPictureFacts* facts = feedbackPictureFacts(picture);
    setAccessibleNameOnChange(*ui->Image1, facts ? QString::fromUtf8(facts->meaning) : QString());
    if (!facts)
        return;
    // The enum value is the index, so a picture that has facts must lie within the array. The null
    // check above comes first for that reason.
    QPixmap& kept = attemptPictures_[static_cast<std::size_t>(picture)];
    if (kept.isNull()) {
        // Sized in device pixels: a frame of 200 by 100 at a ratio of 1.5 asks for 300 by 150.
        // After a failed load the entry stays null, so the next showing tries again.
        const QSize shown = ui->Image1->size() * devicePixelRatioF();
        runReported(reporter_, [&] { kept = QPixmap::fromImage(pictures_.load(facts->file, shown)); });
    }
    if (!kept.isNull())
        ui->Image1->setPixmap(kept);
}

void TForm2::keepFocusReachable()
{
    const QWidget* focused = focusWidget();
    if (!focused || !focused->isVisible() || !focused->isEnabled())
        ui->Button1->setFocus();
}

}  // namespace trainer
