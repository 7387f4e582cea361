#pragma once

#include "exchange/ImportedTopics.h"
#include "exchange/KvtmlImport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trainer {

// A file opened for import: its bytes, what kind of file it is, and, for a
// KVTML file, its languages, so that the user can choose which two make
// the question and the answer before the topics are read.
struct ImportSource {
    std::string bytes;
    std::string fileTopic;  // the topic for items the file puts in none: the file's name
    bool kvtml = false;
    std::vector<std::string> languages;  // KVTML only
};

// Reads the file at `path` (see readImportFile) and finds its kind: KVTML,
// else a table or Anki's text export. Throws ImportError.
ImportSource openImport(const std::filesystem::path& path);

// The topics of `source`; `sides` choose the languages of a KVTML file
// (nothing: the first two). Throws ImportError.
ImportedTopics importTopics(const ImportSource& source, std::optional<KvtmlSides> sides = std::nullopt);

}  // namespace trainer
