#include "screens/Unit1.h"

#include "content/TaskFileReader.h"
#include "screens/FormSetup.h"
#include "screens/PictureNames.h"
#include "ui_Unit1.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <string>

namespace trainer {
namespace {

constexpr int kPictureWidth = 230;
constexpr int kRowHeight = 115;  // a topic picture's height
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 50;
constexpr int kButtonDrop = 30;  // button top below its picture's top
constexpr int kMiddleMargin = 10;
// Gap between rows when more than four topics make the panel scroll.
constexpr int kScrollingGap = 13;
constexpr int kMostTopicsWithoutScrolling = 4;

// The colour of the bottom left pixel becomes transparent, so a drawing's
// background lets the panel show through. Pictures with an alpha channel
// of their own are kept as they are.
QImage withTransparentBackground(QImage image)
{
    if (image.hasAlphaChannel() || image.isNull())
        return image;
    const QRgb background = image.pixel(0, image.height() - 1);
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == background)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

}  // namespace

TForm1::TForm1(SharedState& state, AttemptEngine& engine, ErrorReporter& reporter, const PictureLoader& pictures,
               QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), state_(state), engine_(engine), reporter_(reporter),
      pictures_(pictures)
{
    ui->setupUi(this);
    useFallbackFonts(*this);
    ui->centralwidget->setFixedSize(kClientWidth, kClientHeight);
    fixClientSize(*this, QSize(kClientWidth, kClientHeight + ui->MainMenu1->heightForWidth(kClientWidth)));
    centreOnScreen(*this);

    connect(ui->N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    state_.reset();
    state_.topics.clear();
    const bool read = runReported(
        reporter_, [this] { state_.topics = readTaskFile(kTaskFileName, ReadDetail::TopicsOnly).topics; });
    if (read)
        layOutTopics();
}

void TForm1::layOutTopics()
{
    const int topicCount = static_cast<int>(state_.topics.size());
    rowMiddle_ = ui->Panel1->width() / 2;
    int gap = kScrollingGap;
    if (topicCount <= kMostTopicsWithoutScrolling) {
        const int c = topicCount + 1;
        gap = (ui->Panel1->height() - c * kRowHeight) / (c + 1);
    } else {
        // The rows no longer fit: the panel grows to hold them all and
        // scrolls within the client area.
        ui->TopicArea->resize(kClientWidth, kClientHeight);
        const int scrollBarWidth = ui->TopicArea->verticalScrollBar()->sizeHint().width();
        ui->Panel1->resize(kClientWidth - scrollBarWidth, topicCount * kRowHeight + (topicCount + 1) * gap);
    }

    rowGap_ = gap;
    topicImages_.assign(state_.topics.size(), nullptr);
    topicButtons_.assign(state_.topics.size(), nullptr);
    makeRowsInView();
    connect(ui->TopicArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &TForm1::makeRowsInView);
}

void TForm1::makeRowsInView()
{
    // One row more above and below what is visible, so that Tab and
    // Shift+Tab always find the next topic's button to move to.
    const int pitch = rowGap_ + kRowHeight;
    const int viewTop = ui->TopicArea->verticalScrollBar()->value();
    const int viewBottom = viewTop + kClientHeight;
    const int first = std::max(0, viewTop / pitch - 1);
    const int last = std::min(static_cast<int>(topicButtons_.size()) - 1, viewBottom / pitch + 1);
    for (int i = first; i <= last; ++i) {
        if (!topicButtons_[static_cast<std::size_t>(i)])
            makeRow(static_cast<std::size_t>(i));
    }
}

void TForm1::makeRow(std::size_t index)
{
    const int i = static_cast<int>(index);
    const int half = rowMiddle_;
    const tzadanie& topic = state_.topics[index];
    const QString name = QString::fromStdString(topic.name);
    const int top = (i + 1) * rowGap_ + i * kRowHeight;

    auto* image = new QLabel(ui->Panel1);
    image->setObjectName(QStringLiteral("topicImage%1").arg(i));
    image->setGeometry(half - kPictureWidth - kMiddleMargin, top, kPictureWidth, kRowHeight);
    image->setScaledContents(true);
    image->setAccessibleName(name);
    image->show();
    topicImages_[index] = image;

    auto* button = new QPushButton(ui->Panel1);
    button->setObjectName(QStringLiteral("topicButton%1").arg(i));
    button->setGeometry(half + kMiddleMargin, top + kButtonDrop, kButtonWidth, kButtonHeight);
    setFittingText(*button, name, button->font());
    button->show();
    connect(button, &QPushButton::clicked, this, [this, index] { Click(index); });
    topicButtons_[index] = button;

    // Tab moves from topic to topic in topic order, whatever order the
    // rows were made in: the new button goes right after the nearest made
    // topic above it, or else right before the nearest one below it.
    QWidget* before = nullptr;
    for (std::size_t j = index; j-- > 0 && !before;)
        before = topicButtons_[j];
    for (std::size_t k = index + 1; k < topicButtons_.size() && !before; ++k) {
        if (topicButtons_[k])
            before = topicButtons_[k]->previousInFocusChain();
    }
    if (before)
        QWidget::setTabOrder(before, button);

    // A picture that cannot be shown leaves its frame empty; the topic
    // and the topics after it are still there to choose.
    runReported(reporter_, [&] { image->setPixmap(QPixmap::fromImage(loadTopicPicture(topic))); });
}

QImage TForm1::loadTopicPicture(const tzadanie& topic) const
{
    return withTransparentBackground(pictures_.load(topicPictureName(topic)));
}

void TForm1::Click(std::size_t tag)
{
    runReported(reporter_, [&] {
        const StartResult start = engine_.startAttempt(tag);
        if (!start.started) {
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

void TForm1::Button1Click()
{
    ui->TopicArea->show();
    ui->Panel1->show();
    ui->RadioGroup1->hide();
    ui->Button1->hide();
    state_.mode = ui->RadioGroup1Item0->isChecked() ? kModeControl : kModeTraining;
}

}  // namespace trainer
