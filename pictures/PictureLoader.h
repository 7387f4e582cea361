#pragma once

#include "content/QuizFileLocator.h"
#include "content/RegularFile.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <filesystem>
#include <map>
#include <string>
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
    // content is not a picture. With a valid `shown`, the size in device
    // pixels the picture is shown at, a picture wider or taller than that
    // is decoded straight at no more than its width and its height (each
    // direction on its own, as the picture is stretched to its frame
    // anyway), smoothly, so that its full-size pixels are not kept; a
    // smaller picture comes at its own size. While it is decoded, a format
    // that cannot decode at a smaller size holds the full-size image for a
    // moment, which the memory limit bounds.
    QImage load(std::string_view name, QSize shown = QSize()) const;

    // Throws the PictureError load() throws for the faults that show
    // without decoding the picture: no readable file, a file over the size
    // limit, content whose header no picture format reads, a picture over
    // the memory limit, a bitmap cut short of its pixel rows. Reads the
    // start of the file only, so it is quick; a picture it passes may still
    // fail to load when its pixels are damaged.
    void check(std::string_view name) const;

    // Reads the picture file `name` now and keeps its bytes, so that load()
    // and check() take that picture from memory from then on and never
    // from its folder, which may be a network folder that hangs. False, with nothing
    // kept, when the file cannot be read; load() then reports it as usual.
    bool keepInMemory(std::string_view name);

private:
    // The bytes of the file `name`; throws what load() throws for a file
    // that cannot be read or is over the size limit.
    QByteArray readBytes(std::string_view name) const;

    // The picture file named, open; throws what load() throws for a file
    // that is missing, unreadable, no regular file or over the size limit.
    RegularFile open(std::string_view name) const;

    QuizFileLocator locator_;
    std::map<std::string, QByteArray> kept_;
};

}  // namespace trainer
