/*
 * Draws the variants of a paper test and lays them out as one text document, which goes to a
 * printer or into a PDF file. drawPaperTest gathers everything the pages need in PaperTestSheets;
 * paperTestDocument then has one SheetWriter append the variants and, after them, the answer key.
 * printPaperTest and writePaperTestPdf both build on that document, so paper and PDF have the same
 * content. The letters in the key come from the same table as the letters before the answers.
 */
#include "screens/PaperTestPrint.h"

#include "screens/SafeFileWriter.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <QStringList>

#include <optional>
#include <random>
#include <set>

namespace trainer {
namespace {

constexpr int kTitlePoints = 14;
constexpr int kTextPoints = 11;
// Questions per row of a key table.
constexpr int kKeyColumns = 10;

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Day and month are padded with zeros to two digits: 5 March 2024 becomes 05.03.2024.
QString dateText(std::chrono::year_month_day day)
{
    return QStringLiteral("%1.%2.%3")
        .arg(static_cast<unsigned>(day.day()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(day.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(day.year()));
}

// Used above the variant's questions and above its key table, so that the two can be matched. The
// index counts from 0 and the title from 1: index 0 with seed 4711 gives number 1 and 4711 in
// brackets.
QString variantTitle(std::size_t index, const PaperVariant& variant)
{
    return QStringLiteral("Вариант %1 (шифр %2)").arg(index + 1).arg(variant.seed);
}

// The names of the topics the test asks, in the order chosen.
QString topicNames(const PaperTestSheets& sheets)
{
    QStringList names;
    for (const PaperTopicChoice& choice : sheets.choices)
        if (choice.topic < sheets.topics.size() && choice.count > 0)
            names << fromUtf8(sheets.topics[choice.topic].name);
    return names.join(QStringLiteral(", "));
}

// Appends paragraphs and tables at one cursor that moves down the document, so the order of the
// calls is the order on paper. The document must outlive the writer.
class SheetWriter {
public:
    explicit SheetWriter(QTextDocument& document) : cursor_(&document)
    {
        QFont font = document.defaultFont();
        font.setPointSize(kTextPoints);
        document.setDefaultFont(font);
        bold_.setFontWeight(QFont::Bold);
        title_.setFontWeight(QFont::Bold);
        title_.setFontPointSize(kTitlePoints);
    }

    // A new paragraph; `newPage` starts it on a page of its own.
    void paragraph(const QString& text, const QTextCharFormat& format, bool newPage = false, qreal indent = 0,
                   qreal above = 0)
    {
        QTextBlockFormat block;
        if (newPage)
            block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        block.setLeftMargin(indent);
        block.setTopMargin(above);
        // A new QTextDocument already holds one empty paragraph. The first text goes into it;
        // inserting a block instead would leave a blank line at the top of the first page.
        if (first_) {
            cursor_.setBlockFormat(block);
            cursor_.setCharFormat(format);
            first_ = false;
        } else {
            cursor_.insertBlock(block, format);
        }
        cursor_.insertText(text, format);
    }

    void variant(const PaperTestSheets& sheets, std::size_t index)
    {
        const PaperVariant& variant = sheets.variants[index];
        paragraph(fromUtf8(sheets.quizName), title_, index > 0);
        paragraph(variantTitle(index, variant) + QStringLiteral("    Дата: ") + dateText(sheets.day), bold_);
        paragraph(QStringLiteral("Темы: ") + topicNames(sheets), plain_);
        paragraph(QStringLiteral("Фамилия и имя: ________________________________    Класс: __________"), plain_,
                  false, 0, 12);
        // Empty at first, so the first question gets a topic heading. After that a heading comes
        // where the topic differs from the question before: topics 0, 0, 2 put headings over
        // questions 1 and 3. The numbering runs on across topics.
        std::optional<std::size_t> topic;
        for (std::size_t q = 0; q < variant.questions.size(); ++q) {
            const PaperQuestion& question = variant.questions[q];
            if (topic != question.topic) {
                topic = question.topic;
                paragraph(fromUtf8(sheets.topics[question.topic].name), title_, false, 0, 14);
            }
            // The question is put in by the last arg, so a percent sign with a digit in its text
            // stays as written.
            paragraph(QStringLiteral("%1. %2").arg(q + 1).arg(fromUtf8(question.drawn.question)), bold_, false, 0, 8);
            // The answers on one line, as far as they fit, apart by wide spaces.
            QStringList answers;
            for (std::size_t j = 0; j < question.drawn.answers.size(); ++j)
                answers << QStringLiteral("%1) %2").arg(QString::fromUtf8(kAnswerLetters[j]),
                                                        fromUtf8(question.drawn.answers[j]));
            paragraph(answers.join(QStringLiteral("\u2003\u2003")), plain_, false, 16);
        }
    }

    void keys(const PaperTestSheets& sheets)
    {
        paragraph(QStringLiteral("Ключ ответов: ") + fromUtf8(sheets.quizName), title_, true);
        paragraph(QStringLiteral("Дата: ") + dateText(sheets.day), plain_);
        for (std::size_t index = 0; index < sheets.variants.size(); ++index) {
            const PaperVariant& variant = sheets.variants[index];
            paragraph(variantTitle(index, variant), bold_, false, 0, 12);
            QTextTableFormat format;
            format.setCellPadding(2);
            format.setCellSpacing(0);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setBorder(0.5);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            // Rows of ten: the question numbers over their letters.
            const int count = static_cast<int>(variant.questions.size());
            // Rounded up: 23 questions give (23 + 9) / 10 = 3 chunks, so 6 table rows. With no
            // questions there are 0 rows, and the loop below does not touch the table.
            const int chunks = (count + kKeyColumns - 1) / kKeyColumns;
            QTextTable* table = cursor_.insertTable(2 * chunks, kKeyColumns, format);
            for (int q = 0; q < count; ++q) {
                // A chunk takes two rows, numbers and then letters. The question at q = 12 has its
                // number 13 in row 2, column 2, and its letter in row 3 below it.
                const int row = 2 * (q / kKeyColumns);
                const int column = q % kKeyColumns;
                const PaperQuestion& question = variant.questions[static_cast<std::size_t>(q)];
                table->cellAt(row, column).firstCursorPosition().insertText(QString::number(q + 1), bold_);
                table->cellAt(row + 1, column)
                    .firstCursorPosition()
                    .insertText(QString::fromUtf8(kAnswerLetters[static_cast<std::size_t>(question.drawn.correctPos)]),
                                plain_);
            }
            // insertTable leaves the cursor in the table's first cell. Without this move the next
            // variant's title would be written inside the table.
            cursor_.movePosition(QTextCursor::End);
        }
    }

private:
    QTextCursor cursor_;
    // Left without properties, so plain text takes the document's default font, which the
    // constructor sets to kTextPoints.
    QTextCharFormat plain_;
    QTextCharFormat bold_;
    QTextCharFormat title_;
    bool first_ = true;
};

}  // namespace

PaperTestSheets drawPaperTest(std::string quizName, std::vector<tzadanie> topics,
                              std::vector<PaperTopicChoice> choices, std::size_t variantCount, std::uint64_t seed,
                              std::chrono::year_month_day day)
{
    // The parameters are moved from here on, so the loop reads the topics and choices back from
    // sheets. The topic numbers in the drawn questions therefore refer to sheets.topics.
    PaperTestSheets sheets{std::move(quizName), std::move(topics), std::move(choices), {}, day};
    for (const std::uint64_t variantSeed : paperVariantSeeds(seed, variantCount))
        sheets.variants.push_back(drawPaperVariant(sheets.topics, sheets.choices, variantSeed));
    return sheets;
}

std::unique_ptr<QTextDocument> paperTestDocument(const PaperTestSheets& sheets)
{
    auto document = std::make_unique<QTextDocument>();
    // One writer serves the whole document, since only the first paragraph of all may reuse the
    // empty block.
    SheetWriter writer(*document);
    for (std::size_t index = 0; index < sheets.variants.size(); ++index)
        writer.variant(sheets, index);
    writer.keys(sheets);
    return document;
}

void printPaperTest(const PaperTestSheets& sheets, QPagedPaintDevice& device)
{
    // The document has no page size of its own, so print breaks it into pages by the page of the
    // device.
    paperTestDocument(sheets)->print(&device);
}

QString writePaperTestPdf(const PaperTestSheets& sheets, const QString& path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read, so the bytes handed to
        // writeWholeFile are the finished PDF. The page size and margins come before printing
        // because the layout follows them.
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Тест: ") + fromUtf8(sheets.quizName));
        pdf.setCreator(QStringLiteral("quiz-trainer"));
        printPaperTest(sheets, pdf);
    }
    return writeWholeFile(path, buffer.data());
}

std::uint64_t freshPaperSeed()
{
    std::random_device device;
    // Both ends are included, so the seed is never 0 and fits the dialog's seed box.
    return std::uniform_int_distribution<std::uint64_t>(1, 999999)(device);
}

}  // namespace trainer
