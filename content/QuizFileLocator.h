#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace trainer {

// Finds the files of a quiz, its pictures and its task file, named the way
// task files name pictures: relative to a root folder, with "\" or "/"
// between folders, in UTF-8.
//
// Each part of the name is matched as UTF-8 first, then as the
// Windows-1251 bytes of the same text, then by a case-insensitive match
// among the entries of its folder, so folders made on Windows keep working.
class QuizFileLocator {
public:
    // `root` is the folder relative names start from.
    explicit QuizFileLocator(std::filesystem::path root = ".");

    // The name with every "\" turned into "/", as shown in messages.
    static std::string displayName(std::string_view name);

    // The existing entry the name refers to, or nothing when there is none
    // or the name is not safe to open: absolute, empty, or with a ".." part
    // that would leave the root.
    std::optional<std::filesystem::path> locate(std::string_view name) const;

    // Where the name leads when it is written just as the entries are
    // named on disk, in UTF-8, whether or not there is such an entry; or
    // nothing when the name is not safe to open. Nearly every name is
    // written so, and trying this path first spares a look at the disk.
    std::optional<std::filesystem::path> asWritten(std::string_view name) const;

private:
    std::filesystem::path root_;
};

}  // namespace trainer
