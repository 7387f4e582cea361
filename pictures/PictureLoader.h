#pragma once

#include "content/QuizFileLocator.h"
#include "content/RegularFile.h"

#include <QImage>

#include <filesystem>
#include <string_view>

namespace trainer {

// Loads the pictures the task file and the quiz window name. The format is
// found from the file's content (BMP, PNG, JPEG, ...), and no picture may
// take more memory than a fixed limit.
class PictureLoader {
public:
    explicit PictureLoader(std::filesystem::path root = ".");

    // Largest file read, and largest decoded image, in bytes.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr int kMaxImageMegabytes = 256;

    // The picture named `name` (UTF-8, "\" or "/" between folders, relative
    // to the root). Throws PictureError "Cannot open file <name>" when there
    // is no such readable file, and "Bitmap image is not valid" when its
    // content is not a picture.
    QImage load(std::string_view name) const;

    // Throws the PictureError load() throws for the faults that show
    // without decoding the picture: no readable file, a file over the size
    // limit, content whose header no picture format reads, a picture over
    // the memory limit, a bitmap cut short of its pixel rows. Reads the
    // start of the file only, so it is quick; a picture it passes may still
    // fail to load when its pixels are damaged.
    void check(std::string_view name) const;

private:
    // The picture file named, open; throws what load() throws for a file
    // that is missing, unreadable, no regular file or over the size limit.
    RegularFile open(std::string_view name) const;

    QuizFileLocator locator_;
};

}  // namespace trainer
