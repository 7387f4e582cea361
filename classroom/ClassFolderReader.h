#pragma once

#include "classroom/AttemptFile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace trainer {

// How many files of a results folder were not read as attempts, by reason.
struct SkippedFiles {
    std::size_t notAttempts = 0;
    std::size_t cutShort = 0;
    std::size_t tooLarge = 0;
    std::size_t newer = 0;

    std::size_t total() const { return notAttempts + cutShort + tooLarge + newer; }
};

// What one look at the results folder found.
struct FolderLook {
    std::vector<AttemptRecord> newAttempts;  // read in this look, in no set order
    SkippedFiles skipped;                    // every file skipped so far, as they stand
    std::optional<std::string> error;        // the folder could not be listed: why
};

// Reads the attempt files of a results folder again and again, each file
// once: a look lists the folder and reads only the files it has not read
// whole before. A file that is cut short (being written, or left so by a
// machine switched off) is read again when its size has changed.
//
// Names starting with "." and entries that are not regular files are left
// alone; a link is not followed. A file larger than an attempt can be is
// skipped from its size, unread. Every call may block on a network folder
// for as long as the folder does: call it off the GUI thread, one call at a
// time.
class ClassFolderReader {
public:
    explicit ClassFolderReader(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    // One look, as above.
    FolderLook lookAgain();

private:
    std::filesystem::path folder_;
    // Files read whole, or skipped for good, by name.
    std::map<std::string, SkipReason> done_;
    std::set<std::string> doneAttempts_;
    // Files cut short when last read, with the size they had.
    std::map<std::string, std::uintmax_t> cutShort_;
};

}  // namespace trainer
