#pragma once

#include <QByteArray>
#include <QString>

namespace trainer {

// Writes `bytes` to the file at `path` whole or not at all: the file named
// either holds all of them afterwards or is left as it was, and nothing else
// is left beside it. Returns an empty text when the file was written;
// otherwise the reason, in Russian, for a message that names the file.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace trainer
