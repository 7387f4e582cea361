#include "content/TaskFileReader.h"

#include "content/BlockGrammar.h"
#include "content/FilePieces.h"
#include "content/MemoryPieces.h"
#include "content/RegularFile.h"
#include "content/TaskFileLines.h"
#include "content/TopicsInParts.h"

#include <cerrno>
#include <optional>
#include <utility>

namespace trainer {
namespace {

std::string errorText(int code)
{
    switch (code) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(code);
    }
}

TaskFile parsePieces(BytePieces& pieces, ReadDetail detail)
{
    BlockGrammar grammar(detail);
    TaskFileLines::read(pieces, grammar);
    return grammar.take();
}

}  // namespace

TaskFileError::TaskFileError(int code) : std::runtime_error(errorText(code)), code_(code) {}

TaskFile parseTaskFile(std::string_view bytes, ReadDetail detail)
{
    return parseTaskFileInPieces(bytes, bytes.size(), detail);
}

TaskFile parseTaskFileInPieces(std::string_view bytes, std::size_t pieceSize, ReadDetail detail)
{
    MemoryPieces pieces(bytes, pieceSize);
    return parsePieces(pieces, detail);
}

TaskFile readTaskFile(const std::string& path, ReadDetail detail)
{
    RegularFile file(path, kMaxTaskFileBytes);
    if (!file.isOpen())
        throw TaskFileError(file.error());
    // A large file read for the program is read in parts at once where it
    // can be.
    if (const std::size_t parts = topicPartsFor(file.size()); detail == ReadDetail::TopicsOnly && parts > 1) {
        if (std::optional<TaskFile> read = readTopicsInParts(file, parts))
            return std::move(*read);
    }
    FilePieces pieces(file);
    return parsePieces(pieces, detail);
}

}  // namespace trainer
