#pragma once

#include <functional>

class QWidget;

namespace trainer::bench {

// Runs `action` once, right after `window` has been painted for the first
// time: once the event that painted it has been handled, so its controls
// are painted too.
void whenFirstPainted(QWidget& window, std::function<void()> action);

// Ends the process with status 0 right after `window` has been painted for
// the first time, as whenFirstPainted sees it. Nothing is torn down, so a
// timed run stops where the user starts to see the window. `beforeExit`,
// when given, runs just before the end.
void exitOncePainted(QWidget& window, std::function<void()> beforeExit = {});

}  // namespace trainer::bench
