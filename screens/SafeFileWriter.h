#pragma once

#include <QByteArray>
#include <QString>

namespace trainer {

// Writes `bytes` to the file at `path` whole or not at all: the file named
// either holds all of them afterwards or is left as it was, and nothing else
// is left beside it. A name that is already something other than a regular
// file (a folder, a named pipe, a device, a link to one of them, a link to
// nothing) is refused untouched; a link to a regular file is written
// through. Every write, the flush to the disk and the final rename are
// checked. Returns an empty text when the file was written; otherwise the
// reason, in Russian and without a full stop, for a message that names the
// file.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace trainer
