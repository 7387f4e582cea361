/*
 * Lays out a title and a table in a QTextDocument and prints it. printResults() derives both from
 * the shared state and hands them to printTable(), which does all the layout. One cursor writes
 * the title and then places the table below it, and the cells are filled before the document goes
 * to the printer.
 */
#include "screens/ResultsPrint.h"

#include "content/ResultTable.h"

#include <QFont>
#include <QPrinter>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

#include <string>
#include <vector>

namespace trainer {
namespace {

constexpr int kTitlePoints = 13;
constexpr int kTablePoints = 10;

}  // namespace

void printResults(const SharedState& state, std::chrono::year_month_day day, QPrinter& printer)
{
    printTable(resultsTitle(state.quizFolder, day), resultTable(state), printer);
}

void printTable(const std::string& titleText, const TextTable& table, QPrinter& printer)
{
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSize(kTablePoints);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);

    QTextCharFormat title;
    title.setFontPointSize(kTitlePoints);
    title.setFontWeight(QFont::Bold);
    cursor.insertText(QString::fromStdString(titleText), title);
    cursor.insertBlock();

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setBorder(0.5);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // The first row fixes the number of columns: under a header of 3 cells, a row of 5 loses its
    // last two and a row of 2 leaves one cell blank. With no rows or no columns the loops below
    // never touch the grid, so it does not matter what insertTable() returns then.
    const int columns = table.empty() ? 0 : static_cast<int>(table.front().size());
    QTextTable* grid = cursor.insertTable(static_cast<int>(table.size()), columns, format);
    QTextCharFormat header;
    header.setFontWeight(QFont::Bold);
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        const std::vector<std::string>& cells = table[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns && column < static_cast<int>(cells.size()); ++column) {
            QTextCursor cell = grid->cellAt(row, column).firstCursorPosition();
            cell.insertText(QString::fromStdString(cells[static_cast<std::size_t>(column)]),
                            row == 0 ? header : QTextCharFormat());
        }
    }
    document.print(&printer);
}

}  // namespace trainer
