// The program starts reading its first quiz before it makes its application
// object. Without one, the read still finds the topics, loads pictures of
// the formats the toolkit reads through its plugins, and hands on what it
// threw; and the application object made after it is on the toolkit's main
// thread. Each test runs in a process of its own (ctest), so each begins
// without the toolkit having been used.

#include "QuizFolder.h"

#include "content/QuizLocation.h"
#include "screens/QuizReadAhead.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

namespace {

using trainer::QuizRead;
using trainer::QuizReadAhead;
using trainer::testing::QuizFolder;

TEST(QuizReadAhead, readsTopicsAndLoadsTheirPicturesWithoutAnApplicationObject)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QuizFolder folder;
    ASSERT_TRUE(folder.isValid() && QDir(folder.path()).mkdir(QStringLiteral("basa")));
    // BMP is built into the toolkit; JPEG comes from its image plugins.
    struct Picture {
        const char* file;
        const char* format;
    };
    const Picture pictures[] = {{"a.bmp", "BMP"}, {"b.jpg", "JPEG"}, {"c.png", "PNG"}};
    std::vector<trainer::testing::TopicFixture> topics;
    for (const Picture& picture : pictures) {
        QImage image(46, 23, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(folder.path() + QStringLiteral("/basa/") + QString::fromLatin1(picture.file),
                               picture.format))
            << picture.format;
        topics.push_back({QStringLiteral("Тема ") + QString::fromLatin1(picture.format),
                          QString::fromLatin1(picture.file), 5});
    }
    topics.push_back({QStringLiteral("Без картинки"), QStringLiteral("missing.bmp"), 5});
    folder.writeTaskFile(trainer::testing::taskFile(topics));

    QuizReadAhead ahead(trainer::quizInFolder(folder.path().toStdString()));
    ASSERT_TRUE(ahead.quiz());
    const QuizRead read = ahead.take();

    ASSERT_EQ(read.topics.size(), 4u);
    EXPECT_EQ(read.topics[1].name, "Тема JPEG");
    ASSERT_EQ(read.pictures.loaded.size(), 4u);
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        EXPECT_FALSE(read.pictures.errors[i]) << pictures[i].format;
        EXPECT_EQ(read.pictures.loaded[i].size(), QSize(46, 23)) << pictures[i].format;
    }
    EXPECT_TRUE(read.pictures.errors[3]);
    EXPECT_TRUE(read.pictures.loaded[3].isNull());
}

QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    warnings.append(message);
}

TEST(QuizReadAhead, leavesTheMainThreadToTheApplicationObject)
{
    // The sample quiz, so that nothing here uses the toolkit before the read.
    QuizReadAhead ahead(trainer::quizInFolder(QUIZ_EXAMPLES_DIR));
    const QuizRead read = ahead.take();
    ASSERT_FALSE(read.pictures.loaded.empty());
    EXPECT_FALSE(read.pictures.loaded.front().isNull());

    qInstallMessageHandler(recordWarning);
    int argc = 1;
    char name[] = "quiz-trainer";
    char* argv[] = {name, nullptr};
    {
        const QCoreApplication application(argc, argv);
    }
    qInstallMessageHandler(nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST(QuizReadAhead, handsOnWhatTheReadThrew)
{
    QuizFolder folder;
    ASSERT_TRUE(folder.isValid());
    QuizReadAhead ahead(trainer::quizInFolder(folder.path().toStdString()));
    EXPECT_THROW(ahead.take(), trainer::TaskFileError);

    EXPECT_FALSE(QuizReadAhead(std::nullopt).quiz());
}

}  // namespace
