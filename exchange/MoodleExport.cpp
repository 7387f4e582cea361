/*
 * Turns quiz topics into multiple-choice questions and formats them as GIFT or Aiken text.
 * drawExportQuestions runs first and makes the random choices; the writers take its ExportDraw as
 * const, so both formats show the same answers in the same order. The writers return strings and
 * leave saving to the caller. What cannot be exported is described in Russian, in the draw's own
 * list or, for questions only Aiken cannot take, in the list the caller passes to writeAiken.
 */
#include "exchange/MoodleExport.h"

#include "exchange/DrawableTopics.h"
#include "quiz/ClockSeededRandom.h"

#include <cstdio>
#include <string_view>

namespace trainer {
namespace {

// Only spaces and tabs count as blank. Empty text is blank too, because the search then finds
// nothing.
bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string quoted(std::string_view text)
{
    return "«" + std::string(text) + "»";
}

// A category name: "/" separates levels, so a "/" of a name is doubled.
std::string categoryName(std::string_view name)
{
    // "A/B" becomes "A//B", which stays one level of the category path.
    std::string out;
    for (const char c : name) {
        out += c;
        if (c == '/')
            out += '/';
    }
    return out;
}

// A name fit for a file on any system: the characters Windows or a shell
// would take otherwise become "_"; an empty name stays empty.
std::string fileNamePart(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, so below
        // 0x20, and Cyrillic names would turn into underscores.
        const bool control = static_cast<unsigned char>(c) < 0x20;
        out += (control || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) ? '_' : c;
    }
    // Far below the 255 bytes a file name may have, cut between characters.
    constexpr std::size_t kMostBytes = 150;
    if (out.size() > kMostBytes) {
        std::size_t cut = kMostBytes;
        // out[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte
        // (10xxxxxx) the cut is inside a character, so it moves back to that character's lead
        // byte. With one ASCII letter followed by two-byte letters, byte 150 is a continuation and
        // the cut becomes 149.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    // Windows does not keep a space or dot at the end of a file name. This comes after the cut,
    // which can expose a new one; a name of dots alone ends up empty.
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

// Aiken reads a line that starts with a capital Latin letter and "." or ")"
// as an answer.
bool looksLikeAikenAnswer(std::string_view line)
{
    return line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z' && (line[1] == '.' || line[1] == ')');
}

}  // namespace

ExportDraw drawExportQuestions(const std::vector<DocumentTopic>& topics, std::uint64_t seed)
{
    // One source serves the whole export, so the order of topics and items is part of the result:
    // a draw added or removed early can change the answers drawn after it.
    ClockSeededRandom random(seed);
    const std::vector<tzadanie> drawable = drawableTopics(topics);
    ExportDraw draw;
    for (const tzadanie& topic : drawable) {
        const tmas& items = topic.items();
        ExportTopic exported{topic.name, {}};
        if (!hasEnoughItems(items)) {
            // A topic with no items is passed over silently; one with too few gets a single line
            // for the whole topic.
            if (!items.empty())
                draw.leftOut.push_back("тема " + quoted(topic.name)
                                       + ": меньше пяти вопросов, к вопросу не набрать пяти ответов");
            continue;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string where = "тема " + quoted(topic.name) + ", вопрос " + std::to_string(i + 1) + ": ";
            // Tested before the answers, so that an item with both texts blank is reported once,
            // for its question.
            if (isBlank(items[i].question)) {
                draw.leftOut.push_back(where + "пустой вопрос");
                continue;
            }
            if (!canOfferAnswers(items, i, WrongAnswers::OtherTexts)) {
                draw.leftOut.push_back(where + (isBlank(items[i].answer) ? "пустой ответ"
                                                                          : "в теме меньше пяти разных ответов"));
                continue;
            }
            // The number is the item's place in its topic, not among the exported questions: if
            // item 2 is left out, the numbers run 1, 3.
            exported.questions.push_back({i + 1, drawAnswers(items, i, WrongAnswers::OtherTexts, random)});
        }
        // Dropping empty topics here keeps writeGift from writing a category with no questions.
        if (!exported.questions.empty())
            draw.topics.push_back(std::move(exported));
    }
    return draw;
}

std::string giftEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The backslash is in the set as well, and one pass over the input means the added
        // backslashes are not escaped again: "a=b" becomes "a\=b".
        if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

std::string writeGift(const std::string& quizName, const ExportDraw& draw)
{
    std::string out = "// " + quizName + "\n\n";
    for (const ExportTopic& topic : draw.topics) {
        out += "$CATEGORY: $course$/" + categoryName(quizName) + "/" + categoryName(topic.name) + "\n\n";
        for (const ExportQuestion& question : topic.questions) {
            const std::string text = giftEscaped(question.drawn.question);
            // The text is used twice, as part of the name between the "::" marks and as the
            // question. Its own colons are escaped, so they cannot end the name early.
            out += "::" + std::to_string(question.number) + ". " + text + "::" + text + " {\n";
            for (std::size_t j = 0; j < question.drawn.answers.size(); ++j) {
                out += static_cast<int>(j) == question.drawn.correctPos ? "\t=" : "\t~";
                out += giftEscaped(question.drawn.answers[j]) + "\n";
            }
            out += "}\n\n";
        }
    }
    return out;
}

std::vector<AikenFile> writeAiken(const ExportDraw& draw, std::vector<std::string>& leftOut)
{
    std::vector<AikenFile> files;
    // Zero padding makes the files sort in topic order: "01" with up to 99 topics, "001" from 100.
    const int digits = draw.topics.size() < 100 ? 2 : 3;
    for (std::size_t t = 0; t < draw.topics.size(); ++t) {
        const ExportTopic& topic = draw.topics[t];
        char number[24];
        std::snprintf(number, sizeof number, "%0*zu", digits, t + 1);
        std::string name = number;
        if (const std::string part = fileNamePart(topic.name); !part.empty())
            name += " " + part;
        AikenFile file{name + ".txt", {}};
        for (const ExportQuestion& question : topic.questions) {
            if (looksLikeAikenAnswer(question.drawn.question)) {
                // The draw is const and shared with the other format, so the omission goes to the
                // caller's list.
                leftOut.push_back("тема " + quoted(topic.name) + ", вопрос " + std::to_string(question.number)
                                  + ": в Aiken вопрос, начатый с буквы и «.» или «)», читается как ответ");
                continue;
            }
            file.bytes += question.drawn.question + "\n";
            // Positions become letters by offset from 'A': the answer at 0 is "A", and a
            // correctPos of 2 gives "ANSWER: C".
            for (std::size_t j = 0; j < question.drawn.answers.size(); ++j)
                file.bytes += std::string(1, static_cast<char>('A' + j)) + ". " + question.drawn.answers[j] + "\n";
            file.bytes += "ANSWER: " + std::string(1, static_cast<char>('A' + question.drawn.correctPos)) + "\n\n";
        }
        // A topic whose questions were all left out gets no file but still uses up its number, so
        // the file names can skip one.
        if (!file.bytes.empty())
            files.push_back(std::move(file));
    }
    return files;
}

}  // namespace trainer
