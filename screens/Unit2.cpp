#include "screens/Unit2.h"

#include "pictures/FeedbackPictures.h"
#include "screens/FormSetup.h"
#include "screens/RepeatedKeyFilter.h"
#include "ui_Unit2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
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
    return Qt::Key_1 + position;
}

QString qText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

TForm2::TForm2(AttemptEngine& engine, ErrorReporter& reporter, const PictureLoader& pictures, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm2>()), engine_(engine), reporter_(reporter), pictures_(pictures),
      shownPictureSerial_(engine.view().pictureSerial)
{
    ui->setupUi(this);
    fixClientSize(*this, QSize(kClientWidth, kClientHeight));
    errorCaption_ = ui->Panel6->accessibleName();
    runningCaption_ = ui->Panel5->accessibleName();
    setDisplayedValue(*ui->Panel6, errorCaption_, ui->Panel6->text());
    setDisplayedValue(*ui->Panel5, runningCaption_, ui->Panel5->text());

    QPalette continuePalette = ui->Button1->palette();
    continuePalette.setColor(QPalette::ButtonText, continuePalette.color(QPalette::Shadow));
    ui->Button1->setPalette(continuePalette);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    CreatCn();
    QSet<int> actingKeys{Qt::Key_Return, Qt::Key_Enter};
    for (int i = 0; i < kAnswerCount; ++i)
        actingKeys.insert(answerKey(i));
    new RepeatedKeyFilter(*this, actingKeys);
    useFallbackFonts(*this);
    answerFont_ = answerButtons_.front()->font();
    ui->Label1->adjustSize();
    ui->Label2->adjustSize();
    fitWidthToText(*ui->Label3);
    fitWidthToText(*ui->Label4);
    centreOnScreen(*this);
}

TForm2::~TForm2() = default;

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
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { clickBUT(i); });
        answerButtons_[static_cast<std::size_t>(i)] = button;
    }
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
        if (key != answerKey(i))
            continue;
        QPushButton* button = answerButtons_[static_cast<std::size_t>(i)];
        if (button->isVisible() && button->isEnabled())
            button->click();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (ui->Button1->isVisible() && ui->Button1->isEnabled())
            ui->Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm2::FormShow()
{
    StepResult step = StepResult::Continues;
    runReported(reporter_, [&] { step = engine_.prepare(); });
    showStep(step);
}

void TForm2::Button1Click()
{
    StepResult step = StepResult::Continues;
    runReported(reporter_, [&] { step = engine_.continueAttempt(); });
    showStep(step);
}

void TForm2::clickBUT(int tag)
{
    StepResult step = StepResult::Continues;
    runReported(reporter_, [&] { step = engine_.answer(tag); });
    showStep(step);
}

void TForm2::FormClose()
{
    if (engine_.running())
        engine_.abandon();
    emit closed();
}

void TForm2::showStep(StepResult step)
{
    showView();
    if (step == StepResult::Finished)
        emit attemptFinished();
}

void TForm2::showView()
{
    const QuizView& view = engine_.view();
    setWindowTitleAsWritten(*this, qText(view.caption));

    ui->Label2->setText(qText(view.heading));
    ui->Label2->adjustSize();
    ui->Label2->setVisible(view.headingVisible);
    setWrappingText(*ui->Label1, qText(view.questionText), ui->Panel1->width() - ui->Label1->x() - kTextMargin);
    ui->Label1->setVisible(view.questionVisible);

    setDisplayedValue(*ui->Panel6, errorCaption_, qText(view.errorDisplay));
    ui->Panel6->setVisible(view.errorDisplayVisible);
    ui->Label4->setVisible(view.errorDisplayVisible);
    setDisplayedValue(*ui->Panel5, runningCaption_, qText(view.runningDisplay));

    for (std::size_t i = 0; i < answerButtons_.size(); ++i) {
        setFittingText(*answerButtons_[i], qText(view.answers[i].text), answerFont_);
        answerButtons_[i]->setVisible(view.answers[i].visible);
    }
    ui->Panel2->setEnabled(view.answersEnabled);
    ui->Button1->setText(qText(view.continueCaption));

    if (view.pictureSerial != shownPictureSerial_) {
        shownPictureSerial_ = view.pictureSerial;
        showPicture(view.picture);
    }
    keepFocusReachable();
}

void TForm2::showPicture(FeedbackPicture picture)
{
    // A picture that cannot be loaded leaves the frame empty rather than
    // showing the previous answer's picture.
    ui->Image1->clear();
    const FeedbackPictureFacts* facts = feedbackPictureFacts(picture);
    ui->Image1->setAccessibleName(facts ? QString::fromUtf8(facts->meaning) : QString());
    if (!facts)
        return;
    runReported(reporter_, [&] { ui->Image1->setPixmap(QPixmap::fromImage(pictures_.load(facts->file))); });
}

void TForm2::keepFocusReachable()
{
    const QWidget* focused = focusWidget();
    if (!focused || !focused->isVisible() || !focused->isEnabled())
        ui->Button1->setFocus();
}

}  // namespace trainer
