#pragma once

#include "content/QuizFileLocator.h"
#include "pictures/PictureLoader.h"

#include <filesystem>
#include <map>
#include <string>

namespace trainer {

// Whether a picture could be loaded, and the program's text when not.
struct PictureOutcome {
    bool ok = true;
    bool found = true;
    std::string error;
};

// Loads pictures by the names a task file gives them, with the program's
// loader from `folder`, and keeps each outcome: a name is loaded again
// only when the file it finds is another one, or has changed size or
// time since, so that a quiz can be checked again and again while it is
// edited without decoding every picture each time.
class PictureProbe {
public:
    explicit PictureProbe(const std::filesystem::path& folder) : locator_(folder), loader_(folder) {}

    const PictureOutcome& probe(const std::string& name);

private:
    // What identifies the file a name finds: its path, size and time;
    // empty when no file is found.
    struct FileStamp {
        std::filesystem::path path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;

        bool operator==(const FileStamp&) const = default;
    };
    struct Known {
        FileStamp stamp;
        PictureOutcome outcome;
    };

    FileStamp stampOf(const std::string& name) const;

    QuizFileLocator locator_;
    PictureLoader loader_;
    std::map<std::string, Known> known_;
};

}  // namespace trainer
