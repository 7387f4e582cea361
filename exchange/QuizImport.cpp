/*
 * Reads a file once and settles its kind in openImport; importTopics then works from the stored
 * bytes and follows that decision.
 */
#include "exchange/QuizImport.h"

#include "exchange/ImportFile.h"
#include "exchange/TableImport.h"

namespace trainer {

ImportSource openImport(const std::filesystem::path& path)
{
    ImportSource source;
    source.bytes = readImportFile(path);
    // Line ends and the 0x1A character become spaces, so the topic name stays on one line.
    for (const char c : path.stem().string())
        source.fileTopic += (c == '\r' || c == '\n' || c == '\x1A') ? ' ' : c;
    if (source.fileTopic.empty())
        source.fileTopic = "Импорт";
    source.kvtml = looksLikeKvtml(source.bytes);
    if (source.kvtml)
        source.languages = kvtmlLanguages(source.bytes);
    return source;
}

ImportedTopics importTopics(const ImportSource& source, std::optional<KvtmlSides> sides)
{
    if (source.kvtml)
        return readKvtml(source.bytes, source.fileTopic, sides);
    return readTableImport(source.bytes, source.fileTopic);
}

}  // namespace trainer
