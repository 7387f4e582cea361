/*
 * Completes an error message into a sentence; an empty message comes out as a lone full stop.
 */
#include "screens/ErrorReporter.h"

namespace trainer {

QString userMessage(std::string_view message)
{
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

}  // namespace trainer
