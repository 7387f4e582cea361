// libFuzzer entry: feeds each input to the task file reader and to the
// task file read for editing and written back, and aborts with a
// description when either breaks one of its rules.

#include "fuzz/DocumentProperties.h"
#include "fuzz/ReaderProperties.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto fault = trainer::findReaderFault(bytes)) {
        std::fprintf(stderr, "task file reader fault: %s\n", fault->c_str());
        std::abort();
    }
    if (const auto fault = trainer::findDocumentFault(bytes)) {
        std::fprintf(stderr, "task file document fault: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
