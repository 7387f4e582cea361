#pragma once

#include "content/Records.h"
#include "quiz/PaperTest.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace trainer {

// A test on paper as printed: its variants, then the answer key, each
// variant's table on pages after every variant, so that it can be kept
// apart.
struct PaperTestSheets {
    std::string quizName;
    std::vector<tzadanie> topics;
    std::vector<PaperTopicChoice> choices;
    std::vector<PaperVariant> variants;
    std::chrono::year_month_day day;
};

// Draws `variantCount` variants (kFewestPaperVariants..kMostPaperVariants)
// of the topics and counts in `choices`, the first from `seed`.
PaperTestSheets drawPaperTest(std::string quizName, std::vector<tzadanie> topics,
                              std::vector<PaperTopicChoice> choices, std::size_t variantCount, std::uint64_t seed,
                              std::chrono::year_month_day day);

// The document of the sheets: each variant from a new page with the quiz's
// and its topics' names, the date, the seed that prints it again, lines for
// «Фамилия и имя» and «Класс», and its questions numbered, each with its
// answers lettered А to Д; then from a new page «Ключ ответов», one table
// per variant, question number to letter.
std::unique_ptr<QTextDocument> paperTestDocument(const PaperTestSheets& sheets);

// Prints the sheets on `device` (a printer, or a PDF writer).
void printPaperTest(const PaperTestSheets& sheets, QPagedPaintDevice& device);

// Writes the sheets as a PDF file at `path`, whole or not at all. Returns
// an empty text when written, else the reason in Russian.
QString writePaperTestPdf(const PaperTestSheets& sheets, const QString& path);

// A seed for a test whose seed the user did not give: a number of at most
// six digits, easy to read off the paper.
std::uint64_t freshPaperSeed();

}  // namespace trainer
