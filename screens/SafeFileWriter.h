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
// checked.
//
// A file that exists keeps its owner, group, mode, extended attributes
// (access lists among them) and hard links. Where the writer may give all
// of them to a new file (one link; the writer owns the file or is root, and
// may set its group; every attribute copied), the new bytes go into a
// temporary file beside it that takes them and is renamed over it. Where it
// may not, the file is written in place: a copy of its old bytes is first
// written beside it and read back, then the new bytes go into the file, and
// a failure puts the old bytes back; the copy is removed once the file is
// whole, and is left (and named in the reason) only when the old bytes could
// not be put back. Returns an empty text when the file was written;
// otherwise the reason, in Russian and without a full stop, for a message
// that names the file. With `note`, a file written gets there what the
// file system did not let the writer keep (a network folder whose server
// sets owner, group and mode), in Russian; an empty text when it kept all.
QString writeWholeFile(const QString& path, const QByteArray& bytes, QString* note = nullptr);

// As writeWholeFile, and never out of `folder`: a name that leads out of it
// through a link, the file's own or a folder's on the way, is refused
// untouched. Links that stay inside are written through.
QString writeWholeFileInside(const QString& folder, const QString& path, const QByteArray& bytes,
                             QString* note = nullptr);

}  // namespace trainer
