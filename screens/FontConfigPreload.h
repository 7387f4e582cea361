#pragma once

#include <thread>

namespace trainer {

// Loads the system's font configuration (fontconfig's files and caches) on
// a thread of its own. The first text a window measures otherwise waits
// for that load, which is a large part of the start-up. Make this before
// the application object, whose connection to the display then overlaps
// the load, and have wait() called before the first window is made (the
// program does it once it has started reading its first quiz), so that the
// toolkit finds the configuration loaded instead of loading a second one
// beside it. When no thread can be had, nothing is loaded ahead and the
// toolkit loads the configuration when it first needs it, as it would
// without this.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once the configuration is loaded. Later calls return at once.
    void wait();

private:
    std::thread loading_;
};

}  // namespace trainer
