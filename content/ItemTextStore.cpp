#include "content/ItemTextStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace trainer {
namespace {

constexpr std::size_t kFirstBlockBytes = 4 * 1024;
constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;

// `bytes` rounded up to whole huge pages.
std::size_t wholeHugePages(std::size_t bytes)
{
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

// A block of `size` bytes, a multiple of kHugePageBytes, aligned to a huge
// page and advised to be backed by huge pages; nullptr when the system
// refuses the mapping.
char* mapHugeBlock(std::size_t size)
{
    // Mapped one huge page larger, so that an aligned start lies inside;
    // what lies before and after it is given back at once.
    const std::size_t mapped = size + kHugePageBytes;
    void* start = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (address + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    if (aligned > address)
        ::munmap(start, aligned - address);
    if (const std::uintptr_t end = address + mapped; end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    auto* block = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

}  // namespace

void ItemTextStore::BlockRelease::operator()(char* bytes) const
{
    if (mapped)
        ::munmap(bytes, size);
    else
        delete[] bytes;
}

void ItemTextStore::addBlock(std::size_t bytes)
{
    const std::size_t next =
        blocks_.empty() ? kFirstBlockBytes : std::min(2 * blocks_.back().bytes.get_deleter().size, kHugePageBytes);
    std::size_t size = std::max(next, bytes);
    char* block = nullptr;
    if (size >= kHugePageBytes) {
        size = wholeHugePages(size);
        block = mapHugeBlock(size);
    }
    if (block)
        blocks_.push_back({std::unique_ptr<char, BlockRelease>(block, {size, true})});
    else
        blocks_.push_back({std::unique_ptr<char, BlockRelease>(new char[size], {size, false})});
}

std::string_view ItemTextStore::store(std::string_view question, std::string_view answer)
{
    const std::size_t size = question.size() + answer.size() + 2;
    if (blocks_.empty() || blocks_.back().used + size > blocks_.back().bytes.get_deleter().size)
        addBlock(size);
    Block& block = blocks_.back();
    char* at = block.bytes.get() + block.used;
    at = std::copy(question.begin(), question.end(), at);
    *at++ = '-';
    at = std::copy(answer.begin(), answer.end(), at);
    *at = '\n';
    block.used += size;
    return {block.bytes.get() + block.used - size, size};
}

}  // namespace trainer
