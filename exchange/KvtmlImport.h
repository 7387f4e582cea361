#pragma once

#include "exchange/ImportedTopics.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// KDE's vocabulary files (KVTML), as KWordQuiz and Parley save them: 2.0
// (lessons of entries, one translation per language) and the older 1.x
// (entries <e> with <o> and <t>, lessons by number).

// True when `bytes` look like an XML file whose root is <kvtml>.
bool looksLikeKvtml(std::string_view bytes);

// The languages of a KVTML file, in order: each its name, else its locale,
// else its number. Throws ImportError as readKvtml does.
std::vector<std::string> kvtmlLanguages(std::string_view bytes);

// Which two languages give the question and the answer, as indexes into
// kvtmlLanguages.
struct KvtmlSides {
    std::size_t question = 0;
    std::size_t answer = 1;
};

// The topics of a KVTML file: each lesson a topic (a nested lesson named
// "Lesson / Part"), its entries in the lesson's order, the entries in no
// lesson in one topic named `fileTopic`; the question the `sides.question`
// language's text and the answer the `sides.answer` language's, trimmed. A
// file of one language asks each entry's comment and answers with its
// text. Pictures and sounds are not taken, and are counted in the notes.
// Throws ImportError for a file that is no well-formed KVTML, and for one
// that declares entities of its own, so that an entity never expands.
ImportedTopics readKvtml(std::string_view bytes, const std::string& fileTopic,
                         std::optional<KvtmlSides> sides = std::nullopt);

}  // namespace trainer
