#pragma once

#include "content/TaskDocument.h"

#include <string>
#include <vector>

namespace trainer {

// A quiz as a table of three columns, topic, question and answer, one row
// per item after a header row, which readQuizTable reads back to the same
// topics and items.
enum class TableKind {
    Csv,  // UTF-8 with a byte order mark, commas, every cell in quotes
    Tsv,  // UTF-8, tabs; a cell in quotes only when it holds a tab, a quote or a line end
};

// The table of `topics`. A topic without items has no row; its name is
// added to `leftOut`.
std::string writeQuizTable(const std::vector<DocumentTopic>& topics, TableKind kind,
                           std::vector<std::string>& leftOut);

// The header row's cells.
inline constexpr const char* kTableHeader[3] = {"Тема", "Вопрос", "Ответ"};

}  // namespace trainer
