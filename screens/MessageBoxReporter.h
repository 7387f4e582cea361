#pragma once

#include "screens/ErrorReporter.h"

#include <QString>

namespace trainer {

// Shows each report in a modal message box with an error icon and one OK
// button, over the window the user is working in, and returns once the
// user has closed it.
class MessageBoxReporter : public ErrorReporter {
public:
    // `caption` is the title of every box, the application's title.
    explicit MessageBoxReporter(QString caption);

    void report(const QString& text) override;

private:
    QString caption_;
};

}  // namespace trainer
