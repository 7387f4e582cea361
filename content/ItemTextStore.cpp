/*
 * Packs items one after another into blocks that are never resized, so views handed out earlier
 * stay valid as more are stored.
 */
#include "content/ItemTextStore.h"

#include <algorithm>

namespace trainer {
namespace {

constexpr std::size_t kFirstBlockBytes = 4 * 1024;
constexpr std::size_t kLargestBlockBytes = 1024 * 1024;

}  // namespace

std::string_view ItemTextStore::store(std::string_view question, std::string_view answer)
{
    // The 2 is for the dash and the line feed: "a" and "bc" take 5 bytes.
    const std::size_t size = question.size() + answer.size() + 2;
    if (blocks_.empty() || blocks_.back().used + size > blocks_.back().size) {
        // Blocks double from 4 KiB up to 1 MiB; a larger item gets a block of its own size.
        const std::size_t next =
            blocks_.empty() ? kFirstBlockBytes : std::min(2 * blocks_.back().size, kLargestBlockBytes);
        const std::size_t blockSize = std::max(next, size);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(blockSize), blockSize, 0});
    }
    Block& block = blocks_.back();
    char* const start = block.bytes.get() + block.used;
    char* at = std::copy(question.begin(), question.end(), start);
    *at++ = '-';
    at = std::copy(answer.begin(), answer.end(), at);
    *at = '\n';
    block.used += size;
    return {start, size};
}

}  // namespace trainer
