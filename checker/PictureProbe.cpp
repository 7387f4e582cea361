/*
 * Tells whether a named picture loads, decoding it again only when the stamp of the file it finds
 * differs from the one kept with the last outcome.
 */
#include "checker/PictureProbe.h"

#include "pictures/PictureError.h"

#include <system_error>
#include <utility>

namespace trainer {

PictureProbe::FileStamp PictureProbe::stampOf(const std::string& name) const
{
    FileStamp stamp;
    const auto path = locator_.locate(name);
    if (!path)
        return stamp;
    // With an error_code these calls do not throw, so a file that vanishes after being located
    // still gets a stamp.
    std::error_code error;
    stamp.path = *path;
    stamp.size = std::filesystem::file_size(*path, error);
    stamp.time = std::filesystem::last_write_time(*path, error);
    return stamp;
}

const PictureOutcome& PictureProbe::probe(const std::string& name)
{
    // Taken before loading: a file that changes while it is decoded then no longer matches the
    // kept stamp and is loaded again next time.
    const FileStamp stamp = stampOf(name);
    const auto known = known_.find(name);
    if (known != known_.end() && known->second.stamp == stamp)
        return known->second.outcome;
    PictureOutcome outcome;
    try {
        loader_.load(name);
    } catch (const PictureError& error) {
        outcome.ok = false;
        outcome.found = !stamp.path.empty();
        outcome.error = error.what();
    }
    Known& entry = known_[name];
    // Failures are kept as well as successes. A std::map does not move its entries, so returned
    // references stay valid when other names are added.
    entry = {stamp, std::move(outcome)};
    return entry.outcome;
}

}  // namespace trainer
