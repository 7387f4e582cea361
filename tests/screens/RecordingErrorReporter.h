#pragma once

#include "screens/ErrorReporter.h"

#include <QStringList>

namespace trainer::testing {

// Keeps every report instead of showing it, so no test waits on a box.
class RecordingErrorReporter : public ErrorReporter {
public:
    void report(const QString& text) override { messages.append(text); }

    QStringList messages;
};

}  // namespace trainer::testing
