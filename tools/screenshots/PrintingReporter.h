#pragma once

#include "screens/ErrorReporter.h"

#include <QString>

namespace trainer {

// Writes every report to standard error at once instead of waiting on a
// message box, and remembers whether there was any.
class PrintingReporter : public ErrorReporter {
public:
    void report(const QString& text) override;

    int reportCount() const { return reportCount_; }

private:
    int reportCount_ = 0;
};

}  // namespace trainer
