#pragma once

#include "exchange/ImportedTopics.h"

#include <string>
#include <string_view>

namespace trainer {

// True when `bytes` are Anki's text export: they start with one of its
// header lines ("#separator:", "#html:", "#columns:", …).
bool isAnkiText(std::string_view bytes);

// The topics of a table, UTF-8 or Windows-1251 as content's
// readDelimitedRows finds:
// - three or more columns: topic, question, answer (a header row of such
//   names is recognised and skipped; an empty topic cell is the topic of
//   the row above, as a spreadsheet shows merged cells);
// - two columns: question and answer, into one topic named `fileTopic`;
// - Anki's text export (isAnkiText): its "#separator:", "#html:",
//   "#columns:" and "#… column:" headers read; the first field of a note
//   the question, the second the answer, the deck the topic ("A::B"
//   becomes "A / B"; none: `fileTopic`); HTML reduced to its text, and
//   its pictures and sounds counted in the notes.
// Texts a task file cannot hold are left out and recorded. Throws
// ImportError for a table of one column or of no rows.
ImportedTopics readTableImport(std::string_view bytes, const std::string& fileTopic);

// The text HTML shows: tags dropped, a line break for <br> and the end of a
// paragraph or block, runs of spaces made one, entities decoded, the ends
// trimmed. Counts the pictures (<img>) and sounds ([sound:…]) it drops.
std::string textOfHtml(std::string_view html, std::size_t& mediaDropped);

}  // namespace trainer
