#pragma once

#include "screens/ErrorReporter.h"

namespace trainer::bench {

// Instead of a message box, which would wait for a click that never comes
// in a timed run, prints the report to stderr and ends the process with
// status 1, so a quiz that does not load cleanly fails the measurement.
class ExitingReporter : public ErrorReporter {
public:
    void report(const QString& text) override;
};

}  // namespace trainer::bench
