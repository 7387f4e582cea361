#pragma once

#include "tests/support/TemporaryFolder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trainer::testing {

// A fresh temporary folder as the checker expects it: the quiz window's
// three pictures and the picture "t.bmp" in basa/, and no 1.txt yet.
class TaskFolder {
public:
    TaskFolder()
    {
        for (const char* picture : {"basa/уд.bmp", "basa/x.bmp", "basa/p.bmp", "basa/t.bmp"})
            writePicture(picture);
    }

    const std::filesystem::path& path() const { return root_.path(); }

    // Writes `bytes` to the file at `relative`, making its folders.
    void write(const std::filesystem::path& relative, std::string_view bytes) const { root_.write(relative, bytes); }

    void writeTaskFile(std::string_view bytes) const { write("1.txt", bytes); }

    // A small valid BMP picture at `relative`, whose bytes need not be UTF-8.
    void writePicture(const std::filesystem::path& relative) const
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "BMP"))
            throw std::runtime_error("cannot make a test picture");
        write(relative, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    void remove(const std::filesystem::path& relative) const { std::filesystem::remove(root_ / relative); }

private:
    TemporaryFolder root_;
};

// Five items with different answers, one per line.
inline std::string fiveItems()
{
    return "a-1\nb-2\nc-3\nd-4\ne-5\n";
}

// A topic block: name, picture, the item lines as given, and "#".
inline std::string block(std::string_view name, std::string_view picture, std::string_view itemLines)
{
    return std::string(name) + "\n" + std::string(picture) + "\n" + std::string(itemLines) + "#\n";
}

}  // namespace trainer::testing
