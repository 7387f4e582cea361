// Writes a quiz folder for the start-up measurements: FOLDER/1.txt in the
// Windows-1251 code page with TOPICS topics of ten items each, one picture
// per topic in FOLDER/basa (a 230 x 115 bitmap, drawn differently for each
// topic, like the sample pictures) and the quiz window's three feedback
// pictures. Needs no display.
//
// usage: bench-make-quiz FOLDER TOPICS
//        bench-make-quiz FOLDER --large
// --large writes the large quiz file of GeneratedTaskFile.h instead, with
// the ten topic pictures it names.

#include "GeneratedTaskFile.h"

#include "content/TextCodec.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kItemsPerTopic = 10;
const QSize kPictureSize(230, 115);
const QColor kWindowColour(0xEF, 0xEF, 0xEF);

// Topic names of different lengths, so some buttons have to wrap them.
const char* const kSubjects[] = {
    "Столицы",
    "Таблица умножения",
    "Химические элементы и их знаки",
    "Английские слова",
    "Реки и моря",
    "Великие писатели и их самые известные книги",
};

std::string topicName(int topic)
{
    return std::string(kSubjects[topic % std::size(kSubjects)]) + ", часть " + std::to_string(topic + 1);
}

std::string pictureName(int topic)
{
    char name[32];
    std::snprintf(name, sizeof name, "topic%04d.bmp", topic + 1);
    return name;
}

// A rounded card in a colour of its own with the topic's number on it.
QImage drawTopicPicture(int topic)
{
    QImage image(kPictureSize, QImage::Format_RGB888);
    image.fill(kWindowColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor card = QColor::fromHsv((topic * 47) % 360, 150, 220);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card);
    painter.drawRoundedRect(QRectF(4, 4, kPictureSize.width() - 8, kPictureSize.height() - 8), 14, 14);
    painter.setBrush(card.darker(140));
    painter.drawEllipse(QPointF(50 + topic % 130, 60), 28, 28);
    QFont font;
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, kPictureSize.width(), kPictureSize.height()), Qt::AlignCenter,
                     QString::number(topic + 1));
    return image;
}

QImage drawFeedbackPicture(const QColor& colour)
{
    QImage image(kPictureSize, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

std::string windows1251(const std::string& utf8)
{
    const auto encoded = trainer::text::encodeWindows1251(utf8);
    if (!encoded) {
        std::fprintf(stderr, "bench-make-quiz: cannot encode %s\n", utf8.c_str());
        std::exit(1);
    }
    return *encoded;
}

bool writeTaskFile(const QString& path, int topics)
{
    std::ofstream file(path.toStdString(), std::ios::binary);
    for (int topic = 0; topic < topics; ++topic) {
        file << windows1251(topicName(topic)) << "\r\n" << pictureName(topic) << "\r\n";
        for (int item = 0; item < kItemsPerTopic; ++item) {
            file << windows1251("Вопрос " + std::to_string(item + 1) + " темы " + std::to_string(topic + 1) + "-Ответ "
                                + std::to_string(item + 1))
                 << "\r\n";
        }
        file << "#\r\n";
    }
    return static_cast<bool>(file);
}

bool writeLargeTaskFile(const QString& path)
{
    const std::string content = trainer::bench::generateLargeTaskFile();
    std::ofstream file(path.toStdString(), std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const bool large = argc == 3 && std::strcmp(argv[2], "--large") == 0;
    const int topics = large ? trainer::bench::kLargeFilePictures : argc == 3 ? std::atoi(argv[2]) : 0;
    if (argc != 3 || topics < 1) {
        std::fprintf(stderr, "usage: bench-make-quiz FOLDER TOPICS\n       bench-make-quiz FOLDER --large\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath("basa")) {
        std::fprintf(stderr, "bench-make-quiz: cannot make %s/basa\n", argv[1]);
        return 1;
    }
    bool written = large ? writeLargeTaskFile(folder.filePath("1.txt")) : writeTaskFile(folder.filePath("1.txt"), topics);
    for (int topic = 0; topic < topics; ++topic)
        written = drawTopicPicture(topic).save(folder.filePath("basa/" + QString::fromStdString(pictureName(topic))), "BMP") && written;
    written = drawFeedbackPicture(QColor(0xF0, 0xE6, 0x8C)).save(folder.filePath("basa/уд.bmp"), "BMP") && written;
    written = drawFeedbackPicture(QColor(0x8F, 0xD1, 0x8F)).save(folder.filePath("basa/x.bmp"), "BMP") && written;
    written = drawFeedbackPicture(QColor(0xE8, 0x8F, 0x8F)).save(folder.filePath("basa/p.bmp"), "BMP") && written;
    if (!written) {
        std::fprintf(stderr, "bench-make-quiz: cannot write the quiz into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
