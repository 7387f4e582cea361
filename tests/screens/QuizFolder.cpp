/*
 * Builds a quiz on disk for tests: taskFile() turns topic fixtures into text, and a QuizFolder
 * puts that text and the pictures into a temporary folder. The paths its methods take are relative
 * to root_. No writer reports a failure, so a file that could not be written shows only in what a
 * test checks later.
 */
#include "QuizFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace trainer::testing {

QByteArray taskFile(const std::vector<TopicFixture>& topics)
{
    QString text;
    // A topic "A" with picture "a.bmp" and two items becomes the lines A, a.bmp, Вопрос 1-Ответ 1,
    // Вопрос 2-Ответ 2 and #.
    for (const TopicFixture& topic : topics) {
        text += topic.name + u'\n' + topic.picture + u'\n';
        for (int k = 1; k <= topic.itemCount; ++k)
            text += QStringLiteral("Вопрос %1-Ответ %1\n").arg(k);
        text += QStringLiteral("#\n");
    }
    return text.toUtf8();
}

QuizFolder::QuizFolder() : previous_(QDir::currentPath()), root_(QString::fromStdString(dir_.path().string()))
{
    QDir::setCurrent(root_.path());
}

QuizFolder::~QuizFolder()
{
    // Runs before dir_ is destroyed, so the process has left the folder by the time
    // TemporaryFolder goes.
    QDir::setCurrent(previous_);
}

bool QuizFolder::isValid() const
{
    // canonicalPath() resolves symbolic links, so a link in the temporary path does not make the
    // two differ.
    return QDir::currentPath() == root_.canonicalPath();
}

QString QuizFolder::path() const
{
    return root_.path();
}

void QuizFolder::writeTaskFile(const QByteArray& bytes) const
{
    QFile file(root_.filePath(QStringLiteral("1.txt")));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void QuizFolder::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = root_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void QuizFolder::writeQuiz(const std::vector<TopicFixture>& topics) const
{
    writeTaskFile(taskFile(topics));
    int shade = 0;
    for (const TopicFixture& topic : topics) {
        writeDrawing(QStringLiteral("basa/") + topic.picture, Qt::white, QColor(255, shade, 0));
        // The green part runs 0, 40, 80 up to 240, then 280 % 256 = 24; the first 32 topics get
        // different colours.
        shade = (shade + 40) % 256;
    }
}

void QuizFolder::writePicture(const QString& relativePath, QColor colour, QSize size) const
{
    const QString path = root_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "BMP");
}

void QuizFolder::writeDrawing(const QString& relativePath, QColor background, QColor figure) const
{
    const QString path = root_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(46, 23, QImage::Format_RGB32);
    image.fill(background);
    // The unnamed painter ends with this statement, before save() reads the image. The rectangle
    // covers x 10 to 35 and y 5 to 17, so the middle pixel (23, 11) has the figure's colour.
    QPainter(&image).fillRect(QRect(10, 5, 26, 13), figure);
    image.save(path, "BMP");
}

void QuizFolder::writeFeedbackPictures() const
{
    writePicture(QStringLiteral("basa/уд.bmp"), kStartColour);
    writePicture(QStringLiteral("basa/x.bmp"), kRightColour);
    writePicture(QStringLiteral("basa/p.bmp"), kWrongColour);
}

void QuizFolder::writeGarbage(const QString& relativePath) const
{
    const QString path = root_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("this is no picture");
}

void QuizFolder::remove(const QString& relativePath) const
{
    QFile::remove(root_.filePath(relativePath));
}

}  // namespace trainer::testing
