#pragma once

#include <filesystem>
#include <string>

namespace trainer {

// The most bytes a file to import may have.
inline constexpr long long kMaxImportBytes = 64LL * 1024 * 1024;

// The bytes of the file at `path` to import. Never waits on a named pipe or
// a device, and never reads more than kMaxImportBytes. Throws ImportError,
// saying why in Russian, when the file is no regular file, is larger, or
// cannot be read.
std::string readImportFile(const std::filesystem::path& path);

}  // namespace trainer
