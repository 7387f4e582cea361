/*
 * Turns a name from a task file into a path below the root. locate() lets asWritten() refuse a
 * name or build its literal path, and only when nothing exists there walks the name part by part,
 * with findPart() trying looser matches in each folder.
 */
#include "content/QuizFileLocator.h"

#include "content/TextCodec.h"

#include <system_error>
#include <vector>

namespace trainer {
namespace {

std::vector<std::string> splitParts(std::string_view name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(std::move(part));
            // A moved-from string has no promised content, so it is emptied before the next part
            // is gathered.
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(std::move(part));
    return parts;
}

// The text of a directory entry's name, whichever of the two encodings it
// was written in.
std::string entryText(const std::string& raw)
{
    return text::isValidUtf8(raw) ? raw : text::decodeWindows1251(raw);
}

std::optional<std::filesystem::path> findPart(const std::filesystem::path& folder, const std::string& part)
{
    std::error_code error;
    std::filesystem::path candidate = folder / part;
    if (std::filesystem::exists(candidate, error))
        return candidate;
    if (const auto legacy = text::encodeWindows1251(part)) {
        candidate = folder / *legacy;
        if (std::filesystem::exists(candidate, error))
            return candidate;
    }
    // Both sides are folded. When several entries differ only in case, the first one the directory
    // lists wins, and that order is not specified.
    const std::string wanted = text::foldCase(part);
    std::filesystem::directory_iterator entries(folder, error);
    // Also reached when an earlier part of the name turned out to be a file, which has no entries
    // to search.
    if (error)
        return std::nullopt;
    for (const auto& entry : entries) {
        const std::string raw = entry.path().filename().string();
        if (text::foldCase(entryText(raw)) == wanted)
            return entry.path();
    }
    return std::nullopt;
}

}  // namespace

QuizFileLocator::QuizFileLocator(std::filesystem::path root) : root_(std::move(root)) {}

std::string QuizFileLocator::displayName(std::string_view name)
{
    std::string shown(name);
    for (char& c : shown)
        if (c == '\\')
            c = '/';
    return shown;
}

std::optional<std::filesystem::path> QuizFileLocator::asWritten(std::string_view name) const
{
    // Refused here because the loop below skips empty parts and would read "/a.png" as "a.png"
    // under the root.
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    std::filesystem::path path = root_;
    for (const std::string& part : splitParts(name)) {
        // Empty and "." parts stay where they are, as in any path.
        if (part.empty() || part == ".")
            continue;
        // Refused even where it would stay inside the root, as in "basa/../a.png".
        if (part == "..")
            return std::nullopt;
        path /= part;
    }
    return path;
}

std::optional<std::filesystem::path> QuizFileLocator::locate(std::string_view name) const
{
    const auto written = asWritten(name);
    if (!written)
        return std::nullopt;
    // Nearly every name is written as it is on disk: one look finds it.
    std::error_code error;
    if (std::filesystem::exists(*written, error))
        return written;
    std::filesystem::path found = root_;
    for (const std::string& part : splitParts(name)) {
        if (part.empty() || part == ".")
            continue;
        const auto next = findPart(found, part);
        if (!next)
            return std::nullopt;
        // The next part is looked up in the folder as the disk names it, so "Basa/Cat.png" can
        // lead through "basa" to "cat.PNG".
        found = *next;
    }
    return found;
}

}  // namespace trainer
