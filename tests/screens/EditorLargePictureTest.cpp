// A picture far larger than the program ever shows, chosen in the quiz
// editor as a topic picture or a quiz window picture: a smaller PNG copy is
// offered, and a picture the program could not show is never copied.

#include "QuizFolder.h"
#include "TrainerWindows.h"
#include "screens/QuizEditor.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>

using namespace trainer;
using namespace trainer::testing;

namespace {

// 7900 × 7900 is 62,410,000 pixels, or 249,640,000 bytes once decoded at four bytes a pixel.
constexpr int kSide = 7900;

// The reference points to the editor owned through `windows`, so it must not be used after
// `windows` is gone.
QuizEditor& shownEditor(TrainerWindows& windows)
{
    windows.program.show();
    QuizEditor& editor = *windows.program.editor();
    editor.activateWindow();
    // QVERIFY cannot be used here: it leaves with a bare return, and this function has to return a
    // reference.
    if (!QTest::qWaitForWindowActive(&editor))
        qFatal("the editor does not become active");
    return editor;
}

// A 7900 × 7900 PNG, red on its left half and blue on its right.
QByteArray largePng()
{
    // An indexed image takes one byte a pixel, which keeps this one small and lets memset fill
    // half a row at a time.
    QImage image(kSide, kSide, QImage::Format_Indexed8);
    // Index 0 is red and index 1 is blue, the two values written by the memset calls below.
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < kSide; ++y) {
        uchar* row = image.scanLine(y);
        std::memset(row, 0, kSide / 2);
        // The rest of the row is counted as what the first half left, so an odd side would be
        // covered too. For 7900 both halves are 3950 bytes.
        std::memset(row + kSide / 2, 1, kSide - kSide / 2);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        qFatal("the picture is not written: %s", qPrintable(writer.errorString()));
    return bytes;
}

// Sorted by name, so that two listings of an unchanged folder compare equal. A folder that does
// not exist gives an empty list.
QStringList picturesIn(const QString& folder)
{
    return QDir(folder + QStringLiteral("/basa")).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class EditorLargePictureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void largePictureIsOfferedAsASharpSmallerCopy();
    void pictureTheProgramCannotShowIsNotCopied();

private:
    // Drawn and encoded once in initTestCase, which Qt Test runs before the tests, since doing it
    // for each test would be slow. The tests only read it.
    QByteArray png_;
};

void EditorLargePictureTest::initTestCase()
{
    png_ = largePng();
}

void EditorLargePictureTest::largePictureIsOfferedAsASharpSmallerCopy()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    // The source lies outside basa, so whatever appears in basa under its name was put there by
    // the editor.
    folder.writeFile(QStringLiteral("снимки/большая.png"), png_);
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    QStringList asked;
    // Captured by reference below, so changing it later changes the answer without installing the
    // questions again.
    bool agree = true;
    QuizEditor::Questions questions;
    questions.picture = [&](QWidget&) { return folder.path() + QStringLiteral("/снимки/большая.png"); };
    questions.confirm = [&](QWidget&, const QString& text) {
        asked << text;
        return agree;
    };
    editor.setQuestions(std::move(questions));

    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("choosePictureButton")), Qt::LeftButton);

    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    QCOMPARE(asked.size(), 1);
    // The question has to tell both sizes, that of the chosen picture and that of the offered
    // copy.
    QVERIFY2(asked.front().contains(QStringLiteral("7900×7900")) && asked.front().contains(QStringLiteral("866×866")),
             qPrintable(asked.front()));
    QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("pictureNameEdit"))->text(), QStringLiteral("большая.png"));
    QImageReader copy(folder.path() + QStringLiteral("/basa/большая.png"));
    QCOMPARE(copy.format(), QByteArray("png"));
    const QImage scaled = copy.read();
    QCOMPARE(scaled.size(), QSize(866, 866));
    // The colours meet near x = 433. The two samples, 20 pixels from the left and right edges, lie
    // far from that border, so smoothing there cannot tint them, and they show that the whole
    // width was scaled rather than cropped.
    QCOMPARE(scaled.pixelColor(20, 433), QColor(255, 0, 0));
    QCOMPARE(scaled.pixelColor(845, 433), QColor(0, 0, 255));
    editor.checkNow();
    QVERIFY2(!editor.problemTexts().join('\n').contains(QStringLiteral("большая")),
             qPrintable(editor.problemTexts().join('\n')));

    // The picture of a right answer, replaced by the same picture.
    editor.findChild<QAction*>(QStringLiteral("feedbackPictureAction1"))->trigger();
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    QCOMPARE(asked.size(), 2);
    QImageReader right(folder.path() + QStringLiteral("/basa/x.bmp"));
    // The file keeps the name x.bmp whatever was written into it, so the reader is told to go by
    // the bytes and not by the suffix.
    right.setDecideFormatFromContent(true);
    QCOMPARE(right.size(), QSize(866, 866));

    // Declined, the picture is copied as it is, the program being able to
    // show it.
    agree = false;
    // The same source is chosen a second time. Its name is already taken in basa by the smaller
    // copy, so this one gets « (2)» added.
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("choosePictureButton")), Qt::LeftButton);
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("pictureNameEdit"))->text(),
             QStringLiteral("большая (2).png"));
    QFile whole(folder.path() + QStringLiteral("/basa/большая (2).png"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Comparing the bytes, not the pixels, shows that the file was copied and not encoded again.
    QCOMPARE(whole.readAll(), png_);
}

void EditorLargePictureTest::pictureTheProgramCannotShowIsNotCopied()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    // Its header tells its size, its pixels stop halfway.
    folder.writeFile(QStringLiteral("снимки/обрезок.png"), png_.left(png_.size() / 2));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    // Listed after the editor has opened, so that only what the choices below do can make a
    // difference.
    const QStringList before = picturesIn(folder.path());
    // The outcome must not depend on the answer: neither agreeing to a smaller copy nor declining
    // it may bring in a picture that cannot be decoded.
    for (const bool agree : {true, false}) {
        QuizEditor::Questions questions;
        questions.picture = [&](QWidget&) { return folder.path() + QStringLiteral("/снимки/обрезок.png"); };
        questions.confirm = [agree](QWidget&, const QString&) { return agree; };
        editor.setQuestions(std::move(questions));

        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("choosePictureButton")), Qt::LeftButton);
        editor.findChild<QAction*>(QStringLiteral("feedbackPictureAction2"))->trigger();

        // One message for each of the two attempts, in the order they were made: the topic picture
        // first, the quiz window picture last.
        QCOMPARE(windows.reporter.messages.size(), 2);
        QVERIFY2(windows.reporter.messages.front().startsWith(QStringLiteral("Картинка не добавлена"))
                     && windows.reporter.messages.front().contains(QStringLiteral("7900×7900")),
                 qPrintable(windows.reporter.messages.front()));
        QVERIFY2(windows.reporter.messages.back().startsWith(QStringLiteral("Картинка не заменена")),
                 qPrintable(windows.reporter.messages.back()));
        // Emptied so that the count of two holds for the second pass as well.
        windows.reporter.messages.clear();
        QCOMPARE(picturesIn(folder.path()), before);
        QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("pictureNameEdit"))->text(), QStringLiteral("t.bmp"));
        // A refused picture must leave no step in the history, or the quiz would count as edited.
        QVERIFY(editor.quiz().history().isClean());
    }
}

QTEST_MAIN(EditorLargePictureTest)

#include "EditorLargePictureTest.moc"
