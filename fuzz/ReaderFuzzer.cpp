// libFuzzer entry: feeds each input to the task file reader and aborts with
// a description when the reader breaks one of its rules.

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
    return 0;
}
