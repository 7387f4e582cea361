#pragma once

#include <QString>

#include <exception>
#include <string_view>

namespace trainer {

// Where the windows send the errors their event handlers catch. The program
// shows them in a message box; tests record them.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    // Tells the user `text`, a finished sentence (see userMessage).
    virtual void report(const QString& text) = 0;
};

// `message` (UTF-8) as the user reads it: with a full stop added when it
// does not already end with one.
QString userMessage(std::string_view message);

// Runs `handler`. An exception it throws ends it and goes to `reporter`;
// the caller carries on either way. Returns true when `handler` ran to its
// end.
template <typename Handler>
bool runReported(ErrorReporter& reporter, Handler&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        reporter.report(userMessage(error.what()));
    } catch (...) {
        reporter.report(userMessage("Unknown error"));
    }
    return false;
}

}  // namespace trainer
