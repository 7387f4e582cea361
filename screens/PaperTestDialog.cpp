/*
 * Asks how many questions of each topic go on paper, then draws the variants and shows them in a
 * print preview. The constructor fills counts_ with one entry per topic, in the topics' order, so
 * an index in counts_ is a topic index for choices and countBox. The count boxes call updateOk
 * when they change, which keeps the OK button in step with choices. askAndPreview runs the whole
 * path: dialog, drawing once, preview.
 */
#include "screens/PaperTestDialog.h"

#include "screens/ErrorReporter.h"
#include "screens/PaperTestPrint.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <chrono>

namespace trainer {

PaperTestDialog::PaperTestDialog(const std::vector<tzadanie>& topics, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Печать теста"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Сколько вопросов каждой темы войдёт в вариант (0 — тема не войдёт):"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // No parent is given here: the scroll area takes ownership in setWidget below.
    auto* list = new QWidget;
    auto* form = new QFormLayout(list);
    for (std::size_t t = 0; t < topics.size(); ++t) {
        const QString name = QString::fromStdString(topics[t].name);
        const std::size_t onPaper = itemsOnPaper(topics[t].items()).size();
        if (onPaper == 0) {
            auto* label = new QLabel(QStringLiteral("%1 — не печатается: к вопросам не набрать пяти разных ответов")
                                         .arg(name.toHtmlEscaped()),
                                     list);
            label->setEnabled(false);
            form->addRow(label);
            // The null keeps later topics at their own index. With topics 0 and 2 printable and 1
            // not, counts_ is {box, null, box}, and choices still names the third topic as 2.
            counts_.push_back(nullptr);
            continue;
        }
        auto* count = new QSpinBox(list);
        count->setObjectName(QStringLiteral("topicCount%1").arg(t));
        count->setRange(0, static_cast<int>(onPaper));
        // Set before the connection below: updateOk uses ok_, which is still null while the rows
        // are being built.
        count->setValue(static_cast<int>(onPaper));
        count->setSuffix(QStringLiteral(" из %1").arg(onPaper));
        count->setAccessibleName(QStringLiteral("Вопросов темы %1").arg(name));
        connect(count, &QSpinBox::valueChanged, this, &PaperTestDialog::updateOk);
        auto* label = new QLabel(list);
        label->setTextFormat(Qt::PlainText);
        label->setText(name);
        label->setBuddy(count);
        form->addRow(label, count);
        counts_.push_back(count);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);

    auto* settings = new QFormLayout;
    variants_ = new QSpinBox(this);
    variants_->setObjectName(QStringLiteral("variantsBox"));
    variants_->setRange(static_cast<int>(kFewestPaperVariants), static_cast<int>(kMostPaperVariants));
    variants_->setAccessibleName(QStringLiteral("Вариантов"));
    settings->addRow(QStringLiteral("&Вариантов:"), variants_);
    seed_ = new QSpinBox(this);
    seed_->setObjectName(QStringLiteral("seedBox"));
    seed_->setRange(1, 999999999);
    // freshPaperSeed gives at most 999999, so the cast to int loses nothing and the value lies
    // within the range; the user may type up to nine digits.
    seed_->setValue(static_cast<int>(freshPaperSeed()));
    seed_->setAccessibleName(QStringLiteral("Шифр первого варианта"));
    seed_->setToolTip(QStringLiteral("Шифр печатается на варианте: тот же шифр печатает тот же вариант снова"));
    settings->addRow(QStringLiteral("&Шифр первого варианта:"), seed_);
    layout->addLayout(settings);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("&Просмотр и печать…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Called by hand for the first state, now that the boxes and ok_ exist.
    updateOk();
    resize(520, 480);
}

std::vector<PaperTopicChoice> PaperTestDialog::choices() const
{
    std::vector<PaperTopicChoice> chosen;
    for (std::size_t t = 0; t < counts_.size(); ++t)
        if (counts_[t] && counts_[t]->value() > 0)
            chosen.push_back({t, static_cast<std::size_t>(counts_[t]->value())});
    return chosen;
}

std::size_t PaperTestDialog::variants() const
{
    return static_cast<std::size_t>(variants_->value());
}

std::uint64_t PaperTestDialog::seed() const
{
    return static_cast<std::uint64_t>(seed_->value());
}

// Null both for an index out of range and for a topic that cannot be printed.
QSpinBox* PaperTestDialog::countBox(std::size_t topic) const
{
    return topic < counts_.size() ? counts_[topic] : nullptr;
}

void PaperTestDialog::updateOk()
{
    ok_->setEnabled(!choices().empty());
}

void PaperTestDialog::askAndPreview(QWidget& parent, const std::string& quizName, const std::vector<tzadanie>& topics,
                                    ErrorReporter& reporter)
{
    PaperTestDialog dialog(topics, &parent);
    // The boxes start at their largest value, so an empty choice before the dialog is shown means
    // that no topic can be printed at all.
    if (dialog.choices().empty()) {
        reporter.report(QStringLiteral("Печатать нечего: ни в одной теме к вопросам не набрать пяти разных ответов."));
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto day = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    // Drawn once, before the preview, so that repaints show the same questions in the same order.
    const PaperTestSheets sheets =
        drawPaperTest(quizName, topics, dialog.choices(), dialog.variants(), dialog.seed(), day);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Тест: ") + QString::fromStdString(quizName));
    QPrintPreviewDialog preview(&printer, &parent);
    preview.setObjectName(QStringLiteral("paperTestPreview"));
    preview.setWindowTitle(QStringLiteral("Печать теста"));
    // The preview asks for painting again when its page settings change and when it prints. The
    // lambda holds sheets by reference, which is enough because sheets is declared earlier and
    // outlives the preview.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sheets](QPrinter* target) { printPaperTest(sheets, *target); });
    preview.exec();
}

}  // namespace trainer
