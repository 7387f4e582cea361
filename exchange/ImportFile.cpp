/*
 * Reads a whole file into memory under a size cap and turns open, read and size failures into an
 * ImportError with a readable reason. The reported size just sets the first buffer; reading goes
 * on until read returns 0, and the buffer is then cut to the bytes received.
 */
#include "exchange/ImportFile.h"

#include "content/RegularFile.h"
#include "exchange/ImportedTopics.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace trainer {
namespace {

std::string reason(int error)
{
    switch (error) {
    case ENOENT:
        return "файла нет";
    case EACCES:
    case EPERM:
        return "нет прав на чтение файла";
    case EISDIR:
        return "это папка, а не файл";
    case EINVAL:
        return "это не обычный файл";
    case EFBIG:
        return "файл больше " + std::to_string(kMaxImportBytes / (1024 * 1024)) + " МБ";
    default:
        return std::generic_category().message(error);
    }
}

}  // namespace

std::string readImportFile(const std::filesystem::path& path)
{
    RegularFile file(path, kMaxImportBytes);
    if (!file.isOpen())
        throw ImportError(reason(file.error()));
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(file.size()));
    std::size_t got = 0;
    // The file may grow while it is read: no more than the cap is taken.
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows: 1000 bytes fill the first
        // one, it becomes 66536, and the next read gives 0. A byte read past the cap makes the
        // check below throw.
        if (got == bytes.size()) {
            if (bytes.size() >= static_cast<std::size_t>(kMaxImportBytes))
                break;
            bytes.resize(std::min<std::size_t>(bytes.size() + 65536, static_cast<std::size_t>(kMaxImportBytes) + 1));
        }
        const long read = file.read(bytes.data() + got, bytes.size() - got);
        if (read < 0)
            throw ImportError(reason(file.error()));
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    if (got > static_cast<std::size_t>(kMaxImportBytes))
        throw ImportError(reason(EFBIG));
    bytes.resize(got);
    return bytes;
}

}  // namespace trainer
