// Pictures a user can put into basa/ or name in the task file that are no
// usable picture: each is reported with its message, the windows go on,
// and memory stays bounded however large a picture claims to be.

#include "PeakMemory.h"
#include "pictures/PictureError.h"
#include "pictures/PictureLoader.h"
#include "screens/ErrorReporter.h"
#include "tests/screens/QuizFolder.h"
#include "tests/screens/TrainerWindows.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace trainer;
using namespace trainer::testing;

namespace {

constexpr quint32 kUncompressed = 0;  // BI_RGB
constexpr quint32 kRunLength8 = 1;    // BI_RLE8
constexpr qint64 kMegabyte = 1024 * 1024;

// How the program answers a picture: the file cannot be opened as a
// picture file, or its content is no valid picture.
enum class Verdict { CannotOpen, NotValid };

struct HostilePicture {
    const char* label;
    // Makes the entry at `path`, relative to the working folder.
    std::function<void(const QString& path)> make;
    Verdict verdict;
    // How far the process's peak resident memory may rise while the
    // windows load and show the picture.
    qint64 peakRiseBound;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A BMP file whose header says `width` × `height` pixels of `bitsPerPixel`
// bits, stored with `compression`, followed by `pixels` whatever their
// number. Pictures of 8 bits or fewer get a grey palette.
QByteArray bitmap(qint32 width, qint32 height, quint16 bitsPerPixel, quint32 compression, const QByteArray& pixels)
{
    QByteArray palette;
    if (bitsPerPixel <= 8) {
        for (int i = 0; i < (1 << bitsPerPixel); ++i) {
            const char grey = static_cast<char>(i);
            palette.append(grey).append(grey).append(grey).append('\0');
        }
    }
    constexpr int kFileHeaderSize = 14;
    constexpr int kInfoHeaderSize = 40;
    const quint32 pixelsAt = kFileHeaderSize + kInfoHeaderSize + quint32(palette.size());

    QByteArray bytes(pixelsAt, '\0');
    char* at = bytes.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(pixelsAt + quint32(pixels.size()), at + 2);
    qToLittleEndian<quint32>(pixelsAt, at + 10);
    qToLittleEndian<quint32>(kInfoHeaderSize, at + 14);
    qToLittleEndian<qint32>(width, at + 18);
    qToLittleEndian<qint32>(height, at + 22);
    qToLittleEndian<quint16>(1, at + 26);  // planes
    qToLittleEndian<quint16>(bitsPerPixel, at + 28);
    qToLittleEndian<quint32>(compression, at + 30);
    std::copy(palette.cbegin(), palette.cend(), at + kFileHeaderSize + kInfoHeaderSize);
    return bytes + pixels;
}

// A whole, valid 46 × 23 BMP as the sample pictures are stored.
QByteArray wholeBitmap()
{
    QImage image(46, 23, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The cases that are about the content of a picture file, and so apply to
// topic pictures and to the feedback pictures alike.
const std::vector<HostilePicture>& hostileFiles()
{
    static const std::vector<HostilePicture> cases{
        {"empty file", [](const QString& path) { writeFile(path, {}); }, Verdict::NotValid, 32 * kMegabyte},
        {"BMP cut inside its header", [](const QString& path) { writeFile(path, wholeBitmap().left(30)); },
         Verdict::NotValid, 32 * kMegabyte},
        {"BMP cut inside its pixel rows",
         [](const QString& path) {
             const QByteArray whole = wholeBitmap();
             writeFile(path, whole.left(whole.size() / 2));
         },
         Verdict::NotValid, 32 * kMegabyte},
        // Beyond what the image library allocates at all.
        {"BMP header claiming 60000 x 60000 pixels",
         [](const QString& path) {
             writeFile(path, bitmap(60000, 60000, 24, kUncompressed, QByteArray(1024, '\x5A')));
         },
         Verdict::NotValid, 32 * kMegabyte},
        // A complete file of a few bytes that would unpack to 144 MB of
        // pixels, and four times that once converted for the screen.
        {"run-length BMP claiming 12000 x 12000 pixels",
         [](const QString& path) { writeFile(path, bitmap(12000, 12000, 8, kRunLength8, QByteArray("\0\1", 2))); },
         Verdict::NotValid, 32 * kMegabyte},
        // A small JPEG whose frame header claims 9000 x 9000 pixels: the
        // decoder, asked for the size it is shown, would decode it straight
        // at that size in little memory (the missing rows grey), yet its
        // pixel count is beyond the limit all the same.
        {"JPEG claiming 9000 x 9000 pixels",
         [](const QString& path) {
             QImage image(16, 16, QImage::Format_Grayscale8);
             image.fill(200);
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             image.save(&buffer, "JPG");
             const qsizetype frame = bytes.indexOf("\xFF\xC0");
             if (frame >= 0) {
                 qToBigEndian<quint16>(9000, bytes.data() + frame + 5);  // height
                 qToBigEndian<quint16>(9000, bytes.data() + frame + 7);  // width
             }
             writeFile(path, bytes);
         },
         Verdict::NotValid, 32 * kMegabyte},
        {"text file named .bmp",
         [](const QString& path) { writeFile(path, QStringLiteral("Вопрос 1-Ответ 1\n#\n").toUtf8()); },
         Verdict::NotValid, 32 * kMegabyte},
        // Sparse: it takes no disk space, and only the start of it is read.
        {"1 GB file named .bmp",
         [](const QString& path) {
             writeFile(path, {});
             QFile(path).resize(1024 * kMegabyte);
         },
         Verdict::NotValid, 4 * PictureLoader::kMaxFileBytes},
        {"folder named like a picture", [](const QString& path) { QDir().mkpath(path); }, Verdict::CannotOpen,
         32 * kMegabyte},
        // Reading a pipe nobody writes to would wait for ever.
        {"named pipe named like a picture",
         [](const QString& path) {
             QDir().mkpath(QFileInfo(path).path());
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
         },
         Verdict::CannotOpen, 32 * kMegabyte},
    };
    return cases;
}

// Picture names in the task file that must not be followed: these apply
// to topic pictures only, as the feedback pictures' names are fixed.
struct HostileName {
    const char* label;
    QString picture;  // as written in the task file
    QString shown;    // the file named in the message
    std::function<void()> make;
};

const std::vector<HostileName>& hostileNames()
{
    static const std::vector<HostileName> cases{
        // A valid picture sits where the name points, outside basa/.
        {"name climbing out of basa with ..", QStringLiteral("..\\outside.bmp"), QStringLiteral("basa/../outside.bmp"),
         [] { writeFile(QStringLiteral("outside.bmp"), wholeBitmap()); }},
        {"name climbing out and back with ..", QStringLiteral("sub/../../outside.bmp"),
         QStringLiteral("basa/sub/../../outside.bmp"),
         [] {
             writeFile(QStringLiteral("outside.bmp"), wholeBitmap());
             QDir().mkpath(QStringLiteral("basa/sub"));
         }},
        {"empty picture line", QString(), QStringLiteral("basa/"), [] {}},
    };
    return cases;
}

QString expectedMessage(Verdict verdict, const QString& shownName)
{
    return verdict == Verdict::CannotOpen ? QStringLiteral("Cannot open file %1.").arg(shownName)
                                          : QStringLiteral("Bitmap image is not valid.");
}

const QString kBefore = QStringLiteral("До");
const QString kHostile = QStringLiteral("Испорченная");
const QString kAfter = QStringLiteral("После");

QPixmap shownPicture(const QWidget& form, const char* name)
{
    return TrainerWindows::control<QLabel>(form, name)->pixmap();
}

}  // namespace

class HostilePicturesTest : public QObject {
    Q_OBJECT

private slots:
    void topicPictureIsReportedAndTheOtherTopicsStay_data();
    void topicPictureIsReportedAndTheOtherTopicsStay();
    void feedbackPicturesAreReportedAndTheAttemptGoesOn_data();
    void feedbackPicturesAreReportedAndTheAttemptGoesOn();
    void startUpCheckFindsWhatLoadingFinds_data();
    void startUpCheckFindsWhatLoadingFinds();
    void startUpCheckPassesWholePictures_data();
    void startUpCheckPassesWholePictures();
    void hugePicturesAreKeptAtTheSizeTheyAreShown();

private:
    // Checks the main window of a quiz whose middle topic of three has the
    // picture `picture`, which cannot be shown for the reason `message`,
    // then plays that topic to its end.
    void checkTopicRows(const QuizFolder& folder, const QString& picture, const QString& message);
};

void HostilePicturesTest::topicPictureIsReportedAndTheOtherTopicsStay_data()
{
    QTest::addColumn<bool>("isName");
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(hostileFiles().size()); ++i)
        QTest::newRow(hostileFiles()[std::size_t(i)].label) << false << i;
    for (int i = 0; i < int(hostileNames().size()); ++i)
        QTest::newRow(hostileNames()[std::size_t(i)].label) << true << i;
}

void HostilePicturesTest::topicPictureIsReportedAndTheOtherTopicsStay()
{
    QFETCH(bool, isName);
    QFETCH(int, index);
    QuizFolder folder;
    QVERIFY(folder.isValid());
    folder.writeFeedbackPictures();
    folder.writeDrawing(QStringLiteral("basa/before.bmp"), Qt::white, Qt::blue);
    folder.writeDrawing(QStringLiteral("basa/after.bmp"), Qt::white, Qt::red);

    PeakMemory memory;
    if (isName) {
        const HostileName& name = hostileNames()[std::size_t(index)];
        name.make();
        checkTopicRows(folder, name.picture, expectedMessage(Verdict::CannotOpen, name.shown));
        QVERIFY2(memory.rise() < 32 * kMegabyte, qPrintable(memory.describe()));
    } else {
        const HostilePicture& file = hostileFiles()[std::size_t(index)];
        file.make(QStringLiteral("basa/hostile.bmp"));
        checkTopicRows(folder, QStringLiteral("hostile.bmp"),
                       expectedMessage(file.verdict, QStringLiteral("basa/hostile.bmp")));
        QVERIFY2(memory.rise() < file.peakRiseBound, qPrintable(memory.describe()));
    }
}

void HostilePicturesTest::checkTopicRows(const QuizFolder& folder, const QString& picture, const QString& message)
{
    folder.writeTaskFile(taskFile({{kBefore, QStringLiteral("before.bmp")},
                                        {kHostile, picture},
                                        {kAfter, QStringLiteral("after.bmp")}}));
    TrainerWindows windows;
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));

    QCOMPARE(windows.reporter.messages, QStringList{message});
    const auto& images = windows.form1.topicImages();
    const auto& buttons = windows.form1.topicButtons();
    QCOMPARE(images.size(), std::size_t(3));
    QCOMPARE(buttons.size(), std::size_t(3));
    for (QPushButton* button : buttons)
        QVERIFY(button->isVisible() && button->isEnabled());
    QVERIFY(!images[0]->pixmap().isNull());
    QVERIFY(images[1]->pixmap().isNull());
    QVERIFY(!images[2]->pixmap().isNull());

    // The topic itself is still there to play.
    windows.reporter.messages.clear();
    windows.clickTopic(kHostile);
    QVERIFY(windows.form2.isVisible());
    windows.finishAttempt();
    QVERIFY(windows.form3.isVisible());
    QCOMPARE(windows.visibleWindows(), 1);
    QCOMPARE(windows.state.resultCount, std::size_t(1));
    QCOMPARE(QString::fromStdString(windows.state.results[1].topic), kHostile);
    QCOMPARE(windows.state.results[1].total, std::size_t(5));
    QCOMPARE(windows.reporter.messages, QStringList());
}

void HostilePicturesTest::feedbackPicturesAreReportedAndTheAttemptGoesOn_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(hostileFiles().size()); ++i)
        QTest::newRow(hostileFiles()[std::size_t(i)].label) << i;
}

void HostilePicturesTest::feedbackPicturesAreReportedAndTheAttemptGoesOn()
{
    QFETCH(int, index);
    const HostilePicture& file = hostileFiles()[std::size_t(index)];
    QuizFolder folder;
    QVERIFY(folder.isValid());
    folder.writeQuiz({{kBefore, QStringLiteral("before.bmp")}});
    const QString start = QStringLiteral("basa/уд.bmp");
    const QString right = QStringLiteral("basa/x.bmp");
    const QString wrong = QStringLiteral("basa/p.bmp");
    PeakMemory memory;
    for (const QString& path : {start, right, wrong})
        file.make(path);

    TrainerWindows windows;
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));
    QCOMPARE(windows.reporter.messages, QStringList());

    windows.clickTopic(kBefore);
    QVERIFY(windows.form2.isVisible());
    QCOMPARE(TrainerWindows::control<QLabel>(windows.form2, "Label2")->text(), QStringLiteral("Задание № 1"));
    QVERIFY(windows.wrongAnswer());
    QTest::mouseClick(windows.wrongAnswer(), Qt::LeftButton);
    QVERIFY(shownPicture(windows.form2, "Image1").isNull());
    windows.finishAttempt();

    QVERIFY(windows.form3.isVisible());
    QCOMPARE(windows.visibleWindows(), 1);
    QCOMPARE(windows.state.results[1].errors, std::size_t(1));
    QCOMPARE(windows.state.results[1].total, std::size_t(5));
    // Each picture is reported every time it is to be shown: the start
    // picture once, the wrong one once, the right one for each question.
    QStringList expected{expectedMessage(file.verdict, start), expectedMessage(file.verdict, wrong)};
    for (int question = 0; question < 5; ++question)
        expected.append(expectedMessage(file.verdict, right));
    QCOMPARE(windows.reporter.messages, expected);
    QVERIFY2(memory.rise() < file.peakRiseBound, qPrintable(memory.describe()));
}

void HostilePicturesTest::startUpCheckFindsWhatLoadingFinds_data()
{
    feedbackPicturesAreReportedAndTheAttemptGoesOn_data();
}

// The main window checks every topic picture just after start-up without
// decoding it, so that a bad picture far down the list is reported then
// and not when its row scrolls into view: the check must refuse each file that
// loading refuses, with the same message.
void HostilePicturesTest::startUpCheckFindsWhatLoadingFinds()
{
    QFETCH(int, index);
    const HostilePicture& file = hostileFiles()[std::size_t(index)];
    QuizFolder folder;
    QVERIFY(folder.isValid());
    file.make(QStringLiteral("basa/hostile.bmp"));
    const QString expected = expectedMessage(file.verdict, QStringLiteral("basa/hostile.bmp"));
    const PictureLoader pictures;
    const auto messageOf = [](const std::function<void()>& attempt) {
        try {
            attempt();
        } catch (const PictureError& error) {
            return userMessage(error.what());
        }
        return QStringLiteral("<no error>");
    };
    PeakMemory memory;
    QCOMPARE(messageOf([&] { pictures.check("basa/hostile.bmp"); }), expected);
    QVERIFY2(memory.rise() < 32 * kMegabyte, qPrintable(memory.describe()));
    QCOMPARE(messageOf([&] { pictures.load("basa/hostile.bmp"); }), expected);
}

void HostilePicturesTest::startUpCheckPassesWholePictures_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("textBytes");
    QTest::newRow("BMP") << QByteArray("BMP") << 0;
    QTest::newRow("PNG") << QByteArray("PNG") << 0;
    QTest::newRow("JPEG") << QByteArray("JPEG") << 0;
    // Its size comes only after the text, beyond the first bytes read.
    QTest::newRow("JPEG with 20 KB of text before its size") << QByteArray("JPEG") << 20000;
}

void HostilePicturesTest::startUpCheckPassesWholePictures()
{
    QFETCH(QByteArray, format);
    QFETCH(int, textBytes);
    QuizFolder folder;
    QVERIFY(folder.isValid());
    QImage image(230, 115, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QDir().mkpath(QStringLiteral("basa"));
    QImageWriter writer(QStringLiteral("basa/whole.pic"), format);
    if (textBytes > 0)
        writer.setText(QStringLiteral("Description"), QString(textBytes, u'x'));
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
    QVERIFY(QFileInfo(QStringLiteral("basa/whole.pic")).size() > textBytes);

    const PictureLoader pictures;
    pictures.check("basa/whole.pic");
    QCOMPARE(pictures.load("basa/whole.pic").size(), image.size());
}

// A picture from a camera or a scanner, many times the pixels of its
// frame: each row and the quiz window keep it at the size they show it.
void HostilePicturesTest::hugePicturesAreKeptAtTheSizeTheyAreShown()
{
    QuizFolder folder;
    QVERIFY(folder.isValid());
    {
        // A drawing on a plain ground, so that its file stays small.
        QImage huge(7900, 7900, QImage::Format_RGB32);
        huge.fill(Qt::white);
        for (int y = 3000; y < 4900; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(huge.scanLine(y)) + 3000, 1900, qRgb(0, 0, 200));
        QDir().mkpath(QStringLiteral("basa"));
        QVERIFY(QImageWriter(QStringLiteral("basa/big.png"), "png").write(huge));
        for (const QString& name : {QStringLiteral("basa/уд.bmp"), QStringLiteral("basa/x.bmp"), QStringLiteral("basa/p.bmp")})
            QVERIFY(QFile::copy(QStringLiteral("basa/big.png"), name));
    }
    std::vector<TopicFixture> topics;
    for (int i = 0; i < 16; ++i)
        topics.push_back({QStringLiteral("Тема %1").arg(i + 1), QStringLiteral("big.png")});
    folder.writeTaskFile(taskFile(topics));

    PeakMemory memory;
    TrainerWindows windows;
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));
    QScrollBar* scrollBar = TrainerWindows::control<QScrollArea>(windows.form1, "TopicArea")->verticalScrollBar();
    for (int value = 0; value <= scrollBar->maximum(); value += 100) {
        scrollBar->setValue(value);
        QCoreApplication::processEvents();
    }
    scrollBar->setValue(scrollBar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(windows.reporter.messages, QStringList());
    const QSize most = TForm1::picturePixels(windows.form1.devicePixelRatioF());
    for (const QLabel* image : windows.form1.topicImages()) {
        QVERIFY(image);
        const QSize kept = image->pixmap().size();
        QVERIFY2(!kept.isEmpty() && kept.width() <= most.width() && kept.height() <= most.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(kept.width()).arg(kept.height())));
    }
    QVERIFY2(memory.rise() < 300 * kMegabyte, qPrintable(memory.describe()));

    // The quiz window keeps its feedback pictures at its frame's size.
    windows.clickTopic(topics.front().name);
    QVERIFY(windows.form2.isVisible());
    QCOMPARE(shownPicture(windows.form2, "Image1").size(), QSize(433, 281));
    QTest::mouseClick(windows.wrongAnswer(), Qt::LeftButton);
    QCOMPARE(shownPicture(windows.form2, "Image1").size(), QSize(433, 281));
    QTest::mouseClick(windows.rightAnswer(), Qt::LeftButton);
    QCOMPARE(shownPicture(windows.form2, "Image1").size(), QSize(433, 281));
    QCOMPARE(windows.reporter.messages, QStringList());
    QVERIFY2(memory.rise() < 300 * kMegabyte, qPrintable(memory.describe()));
}

QTEST_MAIN(HostilePicturesTest)
#include "HostilePicturesTest.moc"
