// Renders the program's three windows and the quiz editor with a quiz to
// PNG files, on Qt's offscreen platform, so it needs no display. Usage:
//   quiz-trainer-screenshots QUIZ_FOLDER OUTPUT_FOLDER
// QUIZ_FOLDER holds 1.txt and basa/; the program runs in a temporary copy of
// it. Writes main-window.png, quiz-window.png, results-window.png and
// editor-window.png into OUTPUT_FOLDER. The answers are drawn from a fixed seed, so the same quiz
// gives the same pictures. Exits non-zero, saying why, when a window
// reported an error or did not behave as expected.

#include "WindowTour.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint64_t kSeed = 1;

void save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (image.isNull() || !image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
    QTextStream(stdout) << path << Qt::endl;
}

int run(const QString& quizFolder, const QString& outputFolder)
{
    QDir output(outputFolder);
    if (!output.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot make the folder " + outputFolder.toStdString());
    output.makeAbsolute();

    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    std::filesystem::copy(quizFolder.toStdString(), work.path().toStdString(),
                          std::filesystem::copy_options::recursive);
    if (!QDir::setCurrent(work.path()))
        throw std::runtime_error("cannot enter the temporary folder");

    trainer::WindowTour tour(kSeed);
    save(tour.mainWindow(), output, QStringLiteral("main-window.png"));
    save(tour.quizAfterWrongThenRightAnswer(), output, QStringLiteral("quiz-window.png"));
    save(tour.resultsAfterFinishedAttempt(), output, QStringLiteral("results-window.png"));
    save(tour.editorOnQuiz(), output, QStringLiteral("editor-window.png"));
    return tour.reportCount() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The windows are drawn on the desktop they are designed for, a
    // 1920×1080 screen at 96 dpi; the offscreen platform's own is 800×800.
    QTemporaryDir screenFolder;
    const QString screen = QDir(screenFolder.path()).filePath(QStringLiteral("screen.json"));
    QFile config(screen);
    if (!screenFolder.isValid() || !config.open(QIODevice::WriteOnly)
        || config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0) {
        QTextStream(stderr) << "quiz-trainer-screenshots: cannot write " << screen << Qt::endl;
        return 1;
    }
    config.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.toLocal8Bit());
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: quiz-trainer-screenshots QUIZ_FOLDER OUTPUT_FOLDER" << Qt::endl;
        return 2;
    }
    try {
        return run(arguments[1], arguments[2]);
    } catch (const std::exception& error) {
        QTextStream(stderr) << "quiz-trainer-screenshots: " << error.what() << Qt::endl;
        return 1;
    }
}
