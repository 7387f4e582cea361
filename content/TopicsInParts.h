#pragma once

#include "content/RegularFile.h"
#include "content/TaskFileReader.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace trainer {

// The number of parts readTopicsInParts takes for a task file of `bytes`:
// one for every MiB up to the processor threads the machine has, and at
// most four. One part means the file is read whole.
std::size_t topicPartsFor(long long bytes);

// Where readTopicsInParts starts the parts of `file`: at 0, and for each
// share k of `parts` (k = 1 .. parts - 1) right after the first line that
// is exactly "#" and starts at or past k/parts of the file's size (and
// past the part before) and before (k + 1)/parts of it; a share without
// such a line, or whose line ends the file, starts no part.
std::vector<long long> topicPartStarts(const RegularFile& file, std::size_t parts);

// Reads the topics of `file` as readTaskFile(path, ReadDetail::TopicsOnly)
// does, but in up to `parts` stretches at once, each on a thread of its
// own: the file is cut where topicPartStarts says, and each stretch is
// read from its own first line. Gives the same topics and encoding as a
// read of the whole file, or nothing when no cut was found or the
// stretches cannot show that they read alike (a cut after a "#" line that
// closed no block, or one stretch read as UTF-8 and another not): the
// caller then reads the file whole. Throws TaskFileError as readTaskFile
// does, for a stretch the text reaches.
std::optional<TaskFile> readTopicsInParts(const RegularFile& file, std::size_t parts);

}  // namespace trainer
