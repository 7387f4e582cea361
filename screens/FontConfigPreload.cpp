#include "screens/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace trainer {

FontConfigPreload::FontConfigPreload()
{
    try {
        // What FcInit loads is fontconfig's current configuration, the one
        // the toolkit's font database then uses.
        loading_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigPreload::~FontConfigPreload()
{
    wait();
}

void FontConfigPreload::wait()
{
    if (loading_.joinable())
        loading_.join();
}

}  // namespace trainer
