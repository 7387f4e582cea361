/*
 * Writes quiz topics as CSV or TSV text, a header row and then one row per item. Each row passes
 * its three texts through cell, which decides on quoting by the table kind, and the caller gets
 * the finished string.
 */
#include "exchange/QuizTable.h"

#include "content/TaskFileRules.h"

#include <string_view>

namespace trainer {
namespace {

std::string quotedCell(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // A quote inside a quoted cell is doubled, so a"b is written as "a""b" and the reader does
        // not take it for the end of the cell.
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Every CSV cell is quoted, so that no text can make a semicolon or a tab
// look like the separator to a reader that guesses it.
std::string cell(std::string_view text, TableKind kind)
{
    if (kind == TableKind::Csv || text.find_first_of("\t\"\r\n") != std::string_view::npos)
        return quotedCell(text);
    return std::string(text);
}

std::string row(std::string_view topic, std::string_view question, std::string_view answer, TableKind kind)
{
    const char separator = kind == TableKind::Csv ? ',' : '\t';
    return cell(topic, kind) + separator + cell(question, kind) + separator + cell(answer, kind) + "\r\n";
}

}  // namespace

std::string writeQuizTable(const std::vector<DocumentTopic>& topics, TableKind kind,
                           std::vector<std::string>& leftOut)
{
    std::string out;
    if (kind == TableKind::Csv)
        out += taskfile::kUtf8Bom;
    out += row(kTableHeader[0], kTableHeader[1], kTableHeader[2], kind);
    for (const DocumentTopic& topic : topics) {
        // The topic's name exists only in its items' rows, so a topic without items would
        // otherwise vanish unnoticed.
        if (topic.items.empty())
            leftOut.push_back("тема «" + topic.name + "»: в ней нет вопросов, в таблице для неё нет строки");
        for (const DocumentItem& item : topic.items)
            out += row(topic.name, item.question(), item.answer(), kind);
    }
    return out;
}

}  // namespace trainer
