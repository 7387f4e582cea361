#include "content/TaskFileReader.h"
#include "tests/checker/TaskFolder.h"
#include "tests/support/CommandRun.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace trainer {
namespace {

using testing::block;
using testing::CommandRun;
using testing::fiveItems;
using testing::runCommand;
using testing::TaskFolder;

// Runs the installed-to-be checker with `arguments` (already quoted for the
// shell) in the folder `workingFolder`, keeping its output in `outputFolder`.
CommandRun runBinary(const std::filesystem::path& workingFolder, const std::string& arguments,
                     const std::filesystem::path& outputFolder)
{
    return runCommand("cd '" + workingFolder.string() + "' && '" + CHECKER_BINARY + "' " + arguments, outputFolder);
}

// The start of a JPEG file, cut off before its picture data.
std::string truncatedJpeg()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return std::string(bytes.constData(), 120);
}

TEST(CheckerBinary, checksTheCurrentFolderByDefault)
{
    const TaskFolder folder;
    const std::string bytes = block("\xCF\xF2\xE8\xF6\xFB", "t.bmp", fiveItems());  // "Птицы" in Windows-1251
    folder.writeTaskFile(bytes);
    const TaskFolder output;

    const CommandRun run = runBinary(folder.path(), "--json", output.path());

    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["encoding"], "windows-1251");
    EXPECT_EQ(document["topics"][0]["name"], parseTaskFile(bytes).topics[0].name);
    EXPECT_EQ(document["topics"][0]["name"], "Птицы");
    EXPECT_TRUE(document["problems"].empty());
}

TEST(CheckerBinary, exitStatusesReachTheShell)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("T", "gone.bmp", fiveItems()) + block("U", "cut.jpg", fiveItems()));
    folder.write("basa/cut.jpg", truncatedJpeg());
    const TaskFolder empty;

    const CommandRun stopped = runBinary(folder.path(), ".", empty.path());
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.out.find("строка 2: ошибка: картинка темы не найдена: basa/gone.bmp"), std::string::npos)
        << stopped.out;
    EXPECT_NE(stopped.out.find("строка 10: ошибка: картинка темы не читается: basa/cut.jpg"), std::string::npos)
        << stopped.out;
    EXPECT_EQ(stopped.err, "");  // the decoders' own warnings stay quiet

    const CommandRun unreadable = runBinary(empty.path(), "", folder.path());
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err, "quiz-trainer-check: ./1.txt: File not found\n");

    const CommandRun badOption = runBinary(folder.path(), "--frob", empty.path());
    EXPECT_EQ(badOption.status, 2);
    EXPECT_NE(badOption.err.find("Использование"), std::string::npos);
}

}  // namespace
}  // namespace trainer
