#pragma once

#include "content/RegularFile.h"
#include "content/TaskFileReader.h"

#include <cstddef>
#include <optional>

namespace trainer {

// The number of parts readTopicsInParts takes for a task file of `bytes`:
// one for every MiB up to the processor threads the machine has, and at
// most four. One part means the file is read whole.
std::size_t topicPartsFor(long long bytes);

// Reads the topics of `file` as readTaskFile(path, ReadDetail::TopicsOnly)
// does, but in up to `parts` stretches at once, each on a thread of its
// own: the file is cut after a "#" line near each of its 1/parts, 2/parts,
// ... points, and each stretch is read from its own first line. Gives the
// same topics and encoding as a read of the whole file, or nothing when
// the stretches do not show that they would (a cut line that was no
// block's end, a file whose parts are decoded alike only as a whole) or
// no cut was found: the caller then reads the file whole. Throws
// TaskFileError as readTaskFile does, for a stretch the whole text reaches.
std::optional<TaskFile> readTopicsInParts(const RegularFile& file, std::size_t parts);

}  // namespace trainer
