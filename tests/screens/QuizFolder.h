#pragma once

#include "tests/support/TemporaryFolder.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QDir>
#include <QString>

#include <vector>

namespace trainer::testing {

// Colours of the three feedback pictures writeFeedbackPictures() makes.
inline const QColor kStartColour{0, 0, 200};
inline const QColor kRightColour{0, 180, 0};
inline const QColor kWrongColour{200, 0, 0};

// One topic of a generated task file: items "Вопрос k-Ответ k", k from 1.
struct TopicFixture {
    QString name;
    QString picture;
    int itemCount = 5;
};

// The bytes of a UTF-8 task file holding `topics`.
QByteArray taskFile(const std::vector<TopicFixture>& topics);

// A fresh temporary folder (TemporaryFolder) that is the working folder
// while the object lives. The previous working folder comes back when it goes.
class QuizFolder {
public:
    QuizFolder();
    ~QuizFolder();
    QuizFolder(const QuizFolder&) = delete;
    QuizFolder& operator=(const QuizFolder&) = delete;

    bool isValid() const;

    // The folder's full path.
    QString path() const;

    // Writes 1.txt.
    void writeTaskFile(const QByteArray& bytes) const;
    // Writes `bytes` to the file at `relativePath` (folders made).
    void writeFile(const QString& relativePath, const QByteArray& bytes) const;
    // Writes 1.txt for `topics` together with each topic's picture, a
    // drawing on a white ground.
    void writeQuiz(const std::vector<TopicFixture>& topics) const;
    // Writes a BMP file filled with `colour` at `relativePath` (folders made).
    void writePicture(const QString& relativePath, QColor colour, QSize size = {46, 23}) const;
    // Writes basa/уд.bmp, basa/x.bmp and basa/p.bmp.
    void writeFeedbackPictures() const;
    // Writes a BMP with a `figure` coloured rectangle in its middle on a
    // `background` coloured ground, as topic pictures are drawn.
    void writeDrawing(const QString& relativePath, QColor background, QColor figure) const;
    // Writes a file that is no picture at all.
    void writeGarbage(const QString& relativePath) const;
    void remove(const QString& relativePath) const;

private:
    QString previous_;
    TemporaryFolder dir_;
    QDir root_;
};

}  // namespace trainer::testing
