/*
 * Hands a task file's bytes, from memory or from disk, to the same readTopics call, so both entry
 * points parse alike.
 */
#include "content/TaskFileReader.h"

#include "content/BlockGrammar.h"
#include "content/BytePieces.h"
#include "content/FilePieces.h"
#include "content/RegularFile.h"

namespace trainer {
namespace {

// Bytes in memory, handed over as one piece.
class WholeBytes final : public BytePieces {
public:
    explicit WholeBytes(std::string_view bytes) : bytes_(bytes) {}

    // TaskFileLines::read rewinds before each pass, so a second pass as Windows-1251 sees the
    // bytes from the first again.
    void rewind() override { start_ = 0; }
    std::string_view bytes() const override { return bytes_.substr(start_); }
    bool atEnd() const override { return true; }
    // `count` must not exceed the bytes left, or substr in bytes() throws.
    void advance(std::size_t count) override { start_ += count; }

private:
    // Only a view: the caller's bytes must outlive the parse.
    std::string_view bytes_;
    std::size_t start_ = 0;
};

}  // namespace

TaskFile parseTaskFile(std::string_view bytes, ReadDetail detail)
{
    WholeBytes pieces(bytes);
    return readTopics(pieces, detail);
}

TaskFile readTaskFile(const std::string& path, ReadDetail detail)
{
    RegularFile file(path, kMaxTaskFileBytes);
    if (!file.isOpen())
        throw TaskFileError(file.error());
    FilePieces pieces(file);
    return readTopics(pieces, detail);
}

}  // namespace trainer
