/*
 * Builds synthetic task files in memory by drawing words from a fixed list with a fixed-seed
 * generator. Both generators write the same layout: a title line, a picture line, item lines with
 * a dash between question and answer, and a closing "#" line per topic. Each call makes its own
 * TextMaker, so earlier calls don't affect its result; adding, removing or reordering a draw
 * changes all the text after it.
 */
#include "GeneratedTaskFile.h"

#include "content/TextCodec.h"

#include <cstdio>
#include <random>
#include <vector>

namespace trainer::bench {
namespace {

// Words must hold no dash, since the first dash in a line ends the question.
const char* const kWords[] = {
    "столица", "река",    "город",  "число",   "слово",     "перевод", "элемент", "знак",    "год",
    "писатель", "книга",  "море",   "гора",    "остров",    "страна",  "сколько", "будет",   "какой",
    "что",      "кто",    "где",    "когда",   "умножить",  "на",      "и",       "в",       "из",
    "Москва",   "Волга",  "Байкал", "Пушкин",  "Толстой",   "водород", "кислород", "железо", "apple",
};

class TextMaker {
public:
    TextMaker() : random_(20240101)
    {
        // Encoding once up front makes each character one byte, so file sizes count characters. A
        // word must exist in Windows-1251, as the result is dereferenced unconditionally.
        for (const char* word : kWords)
            words_.push_back(*text::encodeWindows1251(word));
    }

    // `count` words separated by spaces.
    void appendWords(std::string& out, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out += ' ';
            out += words_[pick(words_.size())];
        }
    }

    // Gives 0 to below - 1; `below` must be at least 1, or the subtraction wraps.
    std::size_t pick(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_); }

private:
    std::mt19937 random_;
    std::vector<std::string> words_;
};

}  // namespace

std::string generateTaskFile(std::size_t bytes)
{
    TextMaker maker;
    std::string file;
    file.reserve(bytes + 64 * 1024);
    int topic = 0;
    // Size is tested only between topics, so the last one is finished and the file may run past
    // `bytes`; the extra 64 KiB reserved holds that. Zero gives an empty file.
    while (file.size() < bytes) {
        ++topic;
        maker.appendWords(file, 1 + static_cast<int>(maker.pick(4)));
        file += ' ' + std::to_string(topic) + "\r\n";
        file += "topic" + std::to_string(topic) + ".bmp\r\n";
        const std::size_t items = 10 + maker.pick(246);
        for (std::size_t item = 0; item < items; ++item) {
            const std::size_t shape = maker.pick(20);
            if (shape == 0) {
                maker.appendWords(file, 3);  // no dash: all of it is the answer
            } else {
                maker.appendWords(file, 1 + static_cast<int>(maker.pick(5)));  // some over 30 characters
                file += '-';
                maker.appendWords(file, 1 + static_cast<int>(maker.pick(2)));
                if (shape == 1) {
                    file += '-';  // a further dash belongs to the answer
                    maker.appendWords(file, 1);
                }
            }
            file += "\r\n";
        }
        file += "#\r\n";
    }
    return file;
}

std::string generateLargeTaskFile()
{
    constexpr std::size_t kTopics = 400;
    constexpr std::size_t kItemsPerTopic = kLargeFileItems / kTopics;
    TextMaker maker;
    std::string file;
    file.reserve(15 * 1024 * 1024);
    for (std::size_t topic = 1; topic <= kTopics; ++topic) {
        maker.appendWords(file, 1 + static_cast<int>(maker.pick(4)));
        file += ' ' + std::to_string(topic) + "\r\n";
        char picture[32];
        // Topic 10 names picture 10, and topic 11 starts again at 1.
        const int pictureNumber = static_cast<int>((topic - 1) % kLargeFilePictures) + 1;
        std::snprintf(picture, sizeof picture, "topic%04d.bmp\r\n", pictureNumber);
        file += picture;
        for (std::size_t item = 0; item < kItemsPerTopic; ++item) {
            // Topic 200, after 199 * 250 = 49750 items.
            if (topic == kTopics / 2 && item == 0) {
                // The long line: a question of a million characters and an
                // answer of two million.
                const std::size_t start = file.size();
                while (file.size() - start < kLargeFileLongLine / 3) {
                    maker.appendWords(file, 1000);
                    file += ' ';
                }
                // The loop overshoots by up to one batch of words; this cuts the question to
                // exactly 1000000 characters.
                file.resize(start + kLargeFileLongLine / 3);
                file += '-';
                while (file.size() - start < kLargeFileLongLine) {
                    file += ' ';
                    maker.appendWords(file, 1000);
                }
                // The total counts question and dash too, leaving 1999999 characters for the
                // answer.
                file.resize(start + kLargeFileLongLine);
            } else {
                maker.appendWords(file, 8 + static_cast<int>(maker.pick(9)));
                file += '-';
                maker.appendWords(file, 3 + static_cast<int>(maker.pick(6)));
            }
            file += "\r\n";
        }
        file += "#\r\n";
    }
    return file;
}

}  // namespace trainer::bench
