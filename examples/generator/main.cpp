// Draws the pictures of the sample quizzes and the program icon into the
// source tree. Usage: sample-pictures [REPOSITORY]; REPOSITORY defaults to
// the working folder. Needs no display: it paints into images only.

#include "AppIcon.h"
#include "FeedbackPictures.h"
#include "TopicPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

// One file to write. Since the drawing is kept as a function, a picture is painted when main
// reaches it and just one image is held at a time.
struct Picture {
    QString path;  // relative to the repository
    std::function<QImage()> draw;
};

std::vector<Picture> allPictures()
{
    using namespace trainer::samples;
    std::vector<Picture> pictures{
        {"examples/basa/capitals.bmp", drawCapitals},
        {"examples/basa/multiplication.bmp", drawMultiplication},
        {"examples/basa/chemistry.bmp", drawChemicalElements},
        {"examples/basa/english.bmp", drawEnglishWords},
        {"examples/utf8/basa/антонимы.bmp", drawOpposites},
        {"examples/utf8/basa/детёныши.png", drawYoungAnimals},
    };
    // Both quiz folders get their own copy of the three feedback pictures under the same names.
    for (const QString folder : {"examples/basa/", "examples/utf8/basa/"}) {
        pictures.push_back({folder + "уд.bmp", drawStartPicture});
        pictures.push_back({folder + "x.bmp", drawRightPicture});
        pictures.push_back({folder + "p.bmp", drawWrongPicture});
    }
    for (const int size : {48, 128, 256}) {
        // Both %1 marks take the same number, so 48 gives 48x48.
        const QString name = QStringLiteral("data/icons/hicolor/%1x%1/apps/" QUIZ_APPSTREAM_ID ".png").arg(size);
        // `size` is captured by value because the function runs after this loop has ended.
        pictures.push_back({name, [size] { return drawAppIcon(size); }});
    }
    return pictures;
}

// BMP files are written as 24-bit pictures without alpha; PNG keeps alpha.
bool save(const QImage& image, const QString& path)
{
    // QImage::save does not create folders, so missing ones are made first.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    if (path.endsWith(".bmp"))
        return image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[])
{
    // This must happen before QGuiApplication is built, which loads the platform plugin. A value
    // already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() > 2) {
        err << "usage: sample-pictures [REPOSITORY]\n";
        return 2;
    }
    const QDir root(arguments.size() == 2 ? arguments.at(1) : QDir::currentPath());
    // Stops a mistaken folder from being filled with pictures, since save would create the paths.
    if (!root.exists("examples")) {
        err << "sample-pictures: " << root.path() << " has no examples folder\n";
        return 2;
    }

    // A failed write is reported and counted but does not stop the rest. Such failures make the
    // exit code 1; bad arguments give 2.
    int failures = 0;
    for (const Picture& picture : allPictures()) {
        const QString path = root.filePath(picture.path);
        if (!save(picture.draw(), path)) {
            err << "sample-pictures: cannot write " << path << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
