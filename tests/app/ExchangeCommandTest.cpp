// The conversions on the command line, run as an administrator or a script
// runs them: no display, files read and written, what was done on standard
// output, problems on standard error, exit statuses 0, 1 and 2.

#include "content/TaskDocument.h"
#include "quiz/PaperTest.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace trainer {
namespace {

using testing::CommandRun;
using testing::contentOf;
using testing::TemporaryFolder;

// Runs the program in `folder` through a shell, with the variables that would lead it to a display
// removed. `arguments` goes to the shell as it is, so quotes in it, as in 'Столицы,Сложение', are
// the shell's, and file names are taken from `folder`.
CommandRun runTrainer(const TemporaryFolder& folder, const std::string& arguments)
{
    return testing::runCommand("cd '" + folder.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '"
                                   + std::string(TRAINER_BINARY) + "' " + arguments,
                               folder.path());
}

using Items = std::vector<std::pair<std::string, std::string>>;
using Topics = std::vector<std::pair<std::string, Items>>;

// Writes `topics` as a UTF-8 task file in `folder`/`name`.
void writeQuiz(const TemporaryFolder& folder, const std::string& name, const Topics& topics)
{
    // Each topic is its name, a picture's name, a line for each item and a closing "#": «Мало»
    // becomes the lines «Мало», «pic.bmp», «один-1» and «#». Nothing escapes a "-" inside the
    // texts, so the questions used here hold none; an answer may, as «ответ-с-дефисом» does.
    std::string text;
    for (const auto& [topic, items] : topics) {
        text += topic + "\npic.bmp\n";
        for (const auto& [question, answer] : items)
            text += question + "-" + answer + "\n";
        text += "#\n";
    }
    folder.write(name + "/1.txt", text);
}

// Reads a task file with the program's own reader and keeps only names, questions and answers, in
// order, so that == compares them with what writeQuiz was given. Pictures' names are left out.
Topics quizIn(const std::filesystem::path& taskFile)
{
    const TaskDocument document = readTaskDocument(contentOf(taskFile));
    Topics topics;
    for (const DocumentTopic& topic : document.topics) {
        Items items;
        for (const DocumentItem& item : topic.items)
            items.emplace_back(item.question(), item.answer());
        topics.emplace_back(topic.name, items);
    }
    return topics;
}

// Two topics large enough to ask about, of 8 and 7 items, and one of a single item that is not. No
// question occurs twice, and answers differ within a topic, so a printed question tells its topic
// and its one right answer.
Topics paperQuiz()
{
    Items capitals, numbers;
    const std::array<const char*, 8> countries{"Франция", "Италия", "Испания", "Германия",
                                               "Австрия", "Польша", "Чехия", "Греция"};
    const std::array<const char*, 8> cities{"Париж", "Рим", "Мадрид", "Берлин", "Вена", "Варшава", "Прага", "Афины"};
    for (std::size_t i = 0; i < countries.size(); ++i)
        capitals.emplace_back(countries[i], cities[i]);
    for (int i = 1; i <= 7; ++i)
        numbers.emplace_back("Сколько будет " + std::to_string(i) + " + " + std::to_string(i) + "?",
                             std::to_string(2 * i));
    return {{"Столицы", capitals}, {"Сложение", numbers}, {"Мало", {{"один", "1"}}}};
}

struct PrintedQuestion {
    std::string question;
    std::vector<std::string> answers;  // А to Д
};

// Filled in two stages: the seed and the questions from the variant's own pages, the letters later
// from the key, so key[q] belongs to questions[q].
struct PrintedVariant {
    std::string seed;
    std::vector<PrintedQuestion> questions;
    std::vector<std::string> key;  // the letter of each question, from the key pages
};

// Cuts the text into lines without blank ones, so the line after a question is its first line of
// answers whatever the spacing on the page.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A page starts with a form feed.
        while (line.starts_with('\f') || line.starts_with(' '))
            line.erase(0, 1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// In the order printed. Each letter is two bytes in UTF-8, which readPrintedTest relies on when it
// cuts up the key's cells.
const std::array<std::string, 5> kLetters{"А", "Б", "В", "Г", "Д"};

// The answers of a line "А) x  Б) y  В) z  Г) u  Д) v".
std::vector<std::string> answersOf(const std::string& line)
{
    // `at` is where the current answer begins. An answer ends where the next mark is found, so it
    // is stored in the round of that mark, and the last, which no mark follows, after the loop.
    std::vector<std::string> answers;
    std::size_t at = 0;
    for (std::size_t j = 0; j < kLetters.size(); ++j) {
        const std::string mark = kLetters[j] + ") ";
        const std::size_t start = line.find(mark, at);
        if (start == std::string::npos)
            return {};
        if (j > 0) {
            std::string previous = line.substr(at, start - at);
            while (!previous.empty() && (previous.back() == ' ' || previous.back() == '\xe2' || previous.back() == '\x80'
                                          || previous.back() == '\x83'))
                previous.pop_back();
            answers.push_back(previous);
        }
        at = start + mark.size();
    }
    std::string last = line.substr(at);
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    answers.push_back(last);
    return answers;
}

// Reads the variants and the key back from the text pdftotext gives.
std::vector<PrintedVariant> readPrintedTest(const std::string& text)
{
    std::vector<PrintedVariant> variants;
    const std::vector<std::string> lines = linesOf(text);
    // The key comes after all variants. Until its heading a line «Вариант …» starts a new variant;
    // after it, the same kind of line picks the variant whose letters follow.
    bool inKey = false;
    std::size_t keyVariant = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("Ключ ответов")) {
            inKey = true;
            continue;
        }
        if (line.starts_with("Вариант ")) {
            const std::size_t open = line.find("(шифр ");
            const std::size_t start = open + std::string("(шифр ").size();
            const std::string seed = line.substr(start, line.find(')', open) - start);
            if (inKey) {
                // stoul stops at the first character that is no digit, so «3 (шифр 502)» gives 3
                // and the index 2. The seed beside the number must be the one on the variant's own
                // pages.
                keyVariant = std::stoul(line.substr(std::string("Вариант ").size())) - 1;
                EXPECT_EQ(variants.at(keyVariant).seed, seed);
            } else {
                variants.push_back({seed, {}, {}});
            }
            continue;
        }
        if (inKey) {
            // Rows of numbers over rows of letters.
            std::istringstream cells(line);
            // Letters in cells side by side may come out as one word.
            for (std::string cell; cells >> cell;) {
                std::vector<std::string> letters;
                for (std::size_t at = 0; at + 1 < cell.size(); at += 2)
                    if (std::find(kLetters.begin(), kLetters.end(), cell.substr(at, 2)) != kLetters.end())
                        letters.push_back(cell.substr(at, 2));
                // Only a cell made wholly of letters counts: «АБ» gives 2 letters and has 4 bytes.
                // A question number such as «12» yields no letters, and 0 is not its size 2, so
                // rows of numbers drop out.
                if (2 * letters.size() == cell.size())
                    variants.at(keyVariant).key.insert(variants.at(keyVariant).key.end(), letters.begin(), letters.end());
            }
            continue;
        }
        const std::size_t dot = line.find(". ");
        // A question is digits, then ". ", with some line after it: in «12. Сколько…» the first
        // character that is no digit stands at 2, where the dot was found. A dot within an answer
        // line fails this test.
        if (!variants.empty() && dot != std::string::npos && dot > 0
            && line.find_first_not_of("0123456789") == dot && i + 1 < lines.size()) {
            EXPECT_EQ(std::stoul(line.substr(0, dot)), variants.back().questions.size() + 1) << line;
            // The answers follow, on one line or several.
            std::string answers;
            // Looks ahead without moving `i`; the outer loop meets the answer lines again and
            // passes over them, since they begin with a letter.
            for (std::size_t next = i + 1; next < lines.size(); ++next) {
                const bool isAnswer = std::any_of(kLetters.begin(), kLetters.end(), [&](const std::string& letter) {
                    return lines[next].starts_with(letter + ") ");
                });
                if (!isAnswer)
                    break;
                answers += (answers.empty() ? "" : " ") + lines[next];
            }
            variants.back().questions.push_back({line.substr(dot + 2), answersOf(answers)});
        }
    }
    return variants;
}

// The text of the PDF file `pdf` in `folder`, as pdftotext reads it line
// by line as printed.
std::string pdfText(const TemporaryFolder& folder, const std::string& pdf)
{
    // -layout keeps the text in its printed rows, which readPrintedTest needs, and "-" sends it to
    // standard output.
    const CommandRun run = testing::runCommand("cd '" + folder.path().string() + "' && pdftotext -layout '" + pdf + "' -",
                                               folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

bool havePdftotext()
{
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

TEST(ExchangeCommandTest, EachVariantsKeyMatchesItsQuestionsAsPrintedAndASeedPrintsItsVariantAgain)
{
    if (!havePdftotext())
        GTEST_SKIP() << "pdftotext is not installed";
    const TemporaryFolder folder;
    const Topics quiz = paperQuiz();
    writeQuiz(folder, "quiz", quiz);
    std::map<std::string, std::pair<std::string, std::set<std::string>>> rightOf;  // question: answer, its topic's answers
    for (const auto& [topic, items] : quiz) {
        std::set<std::string> answers;
        for (const auto& item : items)
            answers.insert(item.second);
        for (const auto& [question, answer] : items)
            rightOf[question] = {answer, answers};
    }

    const CommandRun printed =
        runTrainer(folder, "--print-test quiz test.pdf --variants 4 --seed 500 --topics 'Столицы,Сложение,Мало'");
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("test.pdf"), std::string::npos);
    // The topic of one item cannot be asked, and says so.
    EXPECT_NE(printed.err.find("«Мало»"), std::string::npos) << printed.err;
    const std::vector<PrintedVariant> variants = readPrintedTest(pdfText(folder, "test.pdf"));
    ASSERT_EQ(variants.size(), 4u);
    for (std::size_t v = 0; v < variants.size(); ++v) {
        const PrintedVariant& variant = variants[v];
        SCOPED_TRACE("variant " + std::to_string(v + 1));
        // Variants count their seeds up from the one given: the third, v = 2, has 502.
        EXPECT_EQ(variant.seed, std::to_string(500 + v));
        // 15 is 8 + 7, the items of the two larger topics; «Мало» adds none.
        ASSERT_EQ(variant.questions.size(), 15u);
        ASSERT_EQ(variant.key.size(), 15u);
        for (std::size_t q = 0; q < variant.questions.size(); ++q) {
            const PrintedQuestion& question = variant.questions[q];
            SCOPED_TRACE(question.question);
            ASSERT_TRUE(rightOf.contains(question.question));
            ASSERT_EQ(question.answers.size(), 5u);
            const auto& [right, topicAnswers] = rightOf[question.question];
            // The letter's place in kLetters is the place of the answer it names: «В» is 2, so
            // question.answers[2] must be the right one.
            const auto letter = std::find(kLetters.begin(), kLetters.end(), variant.key[q]) - kLetters.begin();
            EXPECT_EQ(question.answers[static_cast<std::size_t>(letter)], right) << "the key says " << variant.key[q];
            // The fifth answer comes from the topic like the others, but the key must never point
            // to it.
            EXPECT_NE(variant.key[q], "Д");
            EXPECT_EQ(std::set<std::string>(question.answers.begin(), question.answers.end()).size(), 5u);
            for (const std::string& answer : question.answers)
                EXPECT_TRUE(topicAnswers.contains(answer)) << answer;
        }
    }

    // The seed printed on the third variant prints it again, alone.
    const CommandRun again = runTrainer(folder, "--print-test quiz again.pdf --seed 502 --topics 'Столицы,Сложение'");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<PrintedVariant> single = readPrintedTest(pdfText(folder, "again.pdf"));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].seed, "502");
    // variants[2] had the seed 500 + 2. «Мало» is not among the topics this time, and since it
    // gave no questions before, the two must still agree.
    ASSERT_EQ(single[0].questions.size(), variants[2].questions.size());
    for (std::size_t q = 0; q < single[0].questions.size(); ++q) {
        EXPECT_EQ(single[0].questions[q].question, variants[2].questions[q].question);
        EXPECT_EQ(single[0].questions[q].answers, variants[2].questions[q].answers);
    }
    EXPECT_EQ(single[0].key, variants[2].key);

    // --questions asks that many of each topic.
    const CommandRun fewer = runTrainer(folder, "--print-test quiz fewer.pdf --variants 2 --questions 3");
    ASSERT_EQ(fewer.status, 0) << fewer.err;
    const std::vector<PrintedVariant> short2 = readPrintedTest(pdfText(folder, "fewer.pdf"));
    ASSERT_EQ(short2.size(), 2u);
    for (const PrintedVariant& variant : short2) {
        // Three from each of two topics; «Мало», not shut out by --topics here, again gives none.
        EXPECT_EQ(variant.questions.size(), 6u);
        EXPECT_EQ(variant.key.size(), 6u);
    }
}

TEST(ExchangeCommandTest, AQuizExportedAsATableAndImportedIsTheSameQuiz)
{
    const TemporaryFolder folder;
    // The texts hold what a table has to quote, semicolons, commas, quotation marks and a tab,
    // besides an item with both texts empty and spaces at the ends, which must survive.
    const Topics quiz{{"Знаки; и, \"кавычки\"", {{"a;b", "c,d"}, {"\"в кавычках\"", "таб\tвнутри"}, {"", ""}}},
                      {"Вторая", {{"вопрос", "ответ-с-дефисом"}, {" пробелы ", " по краям "}}}};
    writeQuiz(folder, "quiz", quiz);
    for (const char* kind : {"csv", "tsv"}) {
        SCOPED_TRACE(kind);
        const std::string table = std::string("quiz.") + kind;
        const CommandRun exported = runTrainer(folder, std::string("--export ") + kind + " quiz " + table);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.err, "");
        // A folder for each kind, since import refuses one that already holds a task file.
        const std::string copy = std::string("copy-") + kind;
        const CommandRun imported = runTrainer(folder, "--import " + table + " " + copy);
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_NE(imported.out.find("тем 2, вопросов 5"), std::string::npos) << imported.out;
        EXPECT_EQ(quizIn(folder / copy / "1.txt"), quiz);
        // The new quiz plays: it has the quiz window's pictures.
        EXPECT_TRUE(std::filesystem::exists(folder / copy / "basa" / "x.bmp"));
    }
}

TEST(ExchangeCommandTest, NothingIsWrittenOverAndUnusableInputEndsWithStatusOne)
{
    const TemporaryFolder folder;
    writeQuiz(folder, "quiz", paperQuiz());
    folder.write("taken.gift", "mine");
    // The entity b is two of a, eight letters in all; import must refuse it though the text would
    // stay small.
    folder.write("bomb.kvtml", "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;\">]>"
                               "<kvtml version=\"2.0\">&b;</kvtml>");
    // The same table has to be refused for its target alone: «quiz» already holds a task file.
    folder.write("words.csv", "Тема;Вопрос;Ответ\nT;q;a\n");
    struct Case {
        const char* what;
        std::string arguments;
    };
    const std::vector<Case> cases{
        {"an existing output", "--export gift quiz taken.gift"},
        {"a folder with a task file", "--import words.csv quiz"},
        {"an XML bomb", "--import bomb.kvtml new"},
        {"no quiz in the folder", "--export csv nothing out.csv"},
        {"a topic the quiz lacks", "--print-test quiz t.pdf --topics Нет"},
    };
    const std::string before = contentOf(folder / "quiz" / "1.txt");
    for (const Case& c : cases) {
        const CommandRun run = runTrainer(folder, c.arguments);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.out;
        EXPECT_TRUE(run.err.starts_with("quiz-trainer: ")) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
    }
    EXPECT_EQ(contentOf(folder / "taken.gift"), "mine");
    EXPECT_EQ(contentOf(folder / "quiz" / "1.txt"), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "new"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.csv"));
}

TEST(ExchangeCommandTest, AWrongCommandLineEndsWithStatusTwoAndTheUsage)
{
    const TemporaryFolder folder;
    // The folder is empty, yet the status is 2 and not 1: the arguments are judged before missing
    // input is reported. Among the mistakes are variant counts out of range (0 and 31), a seed
    // that is no number, and --seed or --edit given to a conversion that does not take it.
    for (const char* arguments : {"--export pdf quiz out", "--export gift quiz", "--print-test quiz t.pdf --variants 31",
                                  "--print-test quiz t.pdf --variants 0", "--print-test quiz t.pdf --seed x",
                                  "--import a.kvtml b --seed 1", "--import a.kvtml b --languages 1,1",
                                  "--edit --export gift quiz out"}) {
        const CommandRun run = runTrainer(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("quiz-trainer --print-test"), std::string::npos) << arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
}  // namespace trainer
