// A reference for the start-up with the large quiz: the baseline's empty
// window, shown after the program has made in memory what the reader keeps
// of the large quiz file: kLargeFileItems items in 400 topics, kept
// encoded until a topic is played. No file is read and nothing is
// decoded, so this is as fast as any reader that keeps the items as the
// program holds them can start.

#include "GeneratedTaskFile.h"
#include "PaintedExit.h"

#include "content/EncodedItems.h"
#include "content/ItemTextStore.h"
#include "content/Records.h"

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The average lengths, in bytes, of the questions and answers the reader
// keeps of the large quiz file (30 characters at most, one byte each in
// Windows-1251).
constexpr std::size_t kQuestionBytes = 28;
constexpr std::size_t kAnswerBytes = 24;
constexpr std::size_t kTopics = 400;

std::vector<trainer::tzadanie> makeItems()
{
    // One store for all topics, as one read of a task file keeps them.
    const auto store = std::make_shared<trainer::ItemTextStore>();
    std::vector<trainer::tzadanie> topics(kTopics);
    for (std::size_t t = 0; t < kTopics; ++t) {
        topics[t].name = "Тема " + std::to_string(t + 1);
        topics[t].picture = "topic0001.bmp";
        trainer::EncodedItems items(store);
        for (std::size_t i = 0; i < trainer::bench::kLargeFileItems / kTopics; ++i)
            items.add(std::string(kQuestionBytes, 'q'), std::string(kAnswerBytes, 'a'));
        topics[t].keepEncoded(std::make_shared<const trainer::EncodedItems>(std::move(items)));
    }
    return topics;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::vector<trainer::tzadanie> topics = makeItems();
    QWidget window;
    window.resize(886, 654);
    trainer::bench::exitOncePainted(window);
    window.show();
    return topics.empty() ? 1 : QApplication::exec();
}
