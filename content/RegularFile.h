#pragma once

#include <cstddef>
#include <filesystem>

namespace trainer {

// A regular file opened for reading, closed when the object goes. Opening
// never waits: a named pipe or a device is refused by its kind, before
// anything is read, and so is a file larger than the reader will take.
class RegularFile {
public:
    // Opens the file at `path`. When it is not open, error() tells why:
    // the system's errno value from opening it, EISDIR for a folder,
    // EINVAL for anything else that is no regular file, EFBIG for a file
    // larger than `maxBytes`.
    RegularFile(const std::filesystem::path& path, long long maxBytes);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // The errno value of the last failure, 0 when there was none.
    int error() const { return error_; }
    int descriptor() const { return descriptor_; }
    // The size when it was opened; the file may grow while it is read.
    long long size() const { return size_; }

    // Reads up to `count` bytes into `into` from where reading stands:
    // the number read, 0 at the end of the file, or -1 with error() set.
    long read(char* into, std::size_t count);

    // Reading starts again at the first byte; false with error() set when
    // it cannot.
    bool rewind();

private:
    void close();

    int descriptor_ = -1;
    int error_ = 0;
    long long size_ = 0;
};

}  // namespace trainer
