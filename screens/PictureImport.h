#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <string>

namespace trainer {

// A picture copied into a quiz's picture folder: the name it has there
// (UTF-8, as the task file's picture line names it), or why it could not
// be copied, in Russian.
struct ImportedPicture {
    std::string name;
    QString error;
    // True when the copy was made; false when a file of that name with the
    // same bytes was there already, or on an error.
    bool written = false;
};

// Copies the picture file `source` into `pictureFolder` (made when
// missing), the picture folder of a quiz, never moving it, under a name
// made safe by safePictureFileName. A file of that name with the same bytes
// is taken as it is; one with other bytes keeps them, and the copy gets a
// number. Nothing is written out of the quiz folder `pictureFolder` is in
// (see writeWholeFileInside).
ImportedPicture importPicture(const QString& source, const QString& pictureFolder);

// The size in pixels of the picture file `source` as its header tells;
// invalid when it tells none.
QSize pictureFileSize(const QString& source);

// The picture file `source` as the program decodes pictures, at no more
// than `size` (see PictureLoader::load). Throws PictureError as load does,
// when the program could not show it.
QImage loadPictureFile(const QString& source, QSize size);

// Writes `source` scaled to `size` as a PNG file named after it
// ("кот.bmp" -> "кот.png") into `folder`. Returns the path written; throws
// PictureError when the picture cannot be read or the copy written.
QString writeScaledCopy(const QString& source, QSize size, const QString& folder);

// Writes a copy of the file `source` (a regular file, a Qt resource
// included) to `target` whole or not at all, never out of `quizFolder`
// (see writeWholeFileInside); the folders on the way are made. Returns an
// empty text when copied, else the reason in Russian.
QString copyWholeFile(const QString& source, const QString& target, const QString& quizFolder);

}  // namespace trainer
