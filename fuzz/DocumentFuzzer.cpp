// libFuzzer entry: reads each input as a task file for editing, writes it
// back and edits it, and aborts with a description when a document or its
// writing breaks one of their rules.

#include "fuzz/DocumentProperties.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto fault = trainer::findDocumentFault(bytes)) {
        std::fprintf(stderr, "task file document fault: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
