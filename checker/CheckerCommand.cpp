/*
 * Turns a command line into one check of a quiz and an exit status. The arguments are parsed
 * first, and help or version is answered before the task file is read. Otherwise the quiz is
 * located, its task file is read, and the check hands each problem to a ProblemSummary as it finds
 * it. The report, JSON or text, is written once the check is over, and the exit status comes from
 * the same summary. A file that cannot be read and a lack of memory both end in a message on the
 * error stream and the unreadable status.
 */
#include "checker/CheckerCommand.h"

#include "checker/CheckReport.h"
#include "checker/TaskFileCheck.h"
#include "content/QuizLocation.h"
#include "content/Records.h"
#include "quiz/Zadanie.h"

#include <new>
#include <optional>
#include <string_view>

namespace trainer {
namespace {

// Ends with its own line break because it is printed both after a mistake and as the first line of
// the help, where helpText adds one more break to get an empty line.
constexpr std::string_view kUsage = "Использование: quiz-trainer-check [--json] [ПАПКА | ФАЙЛ]\n";
constexpr std::string_view kSeeHelp = "Подробнее: quiz-trainer-check --help\n";

// The help, its limits quoted from the rules that set them.
std::string helpText()
{
    // The explicit std::string is what lets the chain of + join literals and numbers. The limits
    // follow their constants, but the exit codes at the end are plain text, so a change to the
    // kCheck constants has to be repeated here.
    return std::string(kUsage) + "\n"
           + "Проверяет викторину так, как её прочтёт quiz-trainer:\n"
             "  без аргумента  файл заданий 1.txt и папку картинок basa в текущей папке;\n"
             "  ПАПКА          файл заданий 1.txt и папку картинок basa в ПАПКЕ;\n"
             "  ФАЙЛ           этот файл заданий и папку картинок basa рядом с ним.\n"
             "Имя 1.txt можно писать в любом регистре. Перечисляет по номерам строк,\n"
             "что стоит исправить: обрезанные до "
           + std::to_string(kShortTextLength)
           + " символов вопросы и ответы,\n"
             "тему без закрывающей строки «#», байты вне кодировки, темы меньше\n"
             "чем из "
           + std::to_string(kMinimumItems)
           + " вопросов или больше чем из " + std::to_string(kMostItemsPerTopic)
           + ",\nненайденные или нечитаемые картинки тем и окна "
             "вопросов (папка basa),\nодинаковые ответы в теме, пустые вопросы и ответы.\n"
             "Одна и та же проблема на многих строках показана один раз: с первыми\n"
             "строками и числом остальных; в списке не больше "
           + std::to_string(ProblemSummary::kListedPerSeverity)
           + " разных ошибок и стольких же\n"
             "замечаний, остальные только сосчитаны. Управляющие символы из файла\n"
             "показаны как \\xHH. Сообщает найденную кодировку и итог.\n"
             "Ошибка: тему нельзя начать или программа покажет сообщение об ошибке.\n"
             "Замечание: программа справится, но автор, скорее всего, хотел иного.\n"
             "\n"
             "Параметры:\n"
             "  --json     вместо списка вывести один документ JSON (тексты в UTF-8):\n"
             "             encoding, topicCount, topics (name, picture, itemCount,\n"
             "             items: question, answer; не больше "
           + std::to_string(kJsonTopicsListed) + " тем и " + std::to_string(kJsonItemsListed)
           + " вопросов\n"
             "             в теме, остальные только сосчитаны), problems (line, topic —\n"
             "             номер темы в topics с 0, kind, severity, message, count — сколько\n"
             "             раз, lines — первые строки), unlisted (errors, warnings —\n"
             "             сколько не вошло в список)\n"
             "  --help     показать эту справку и выйти\n"
             "  --version  показать версию и выйти\n"
             "  --         всё, что дальше, — имя папки или файла\n"
             "\n"
             "Код возврата:\n"
             "  0  ошибок нет: все темы можно пройти без сообщений об ошибках\n"
             "  1  есть ошибки: тему нельзя начать или программа покажет ошибку\n"
             "  2  файл заданий не читается (или для его проверки не хватило памяти)\n"
             "     или параметры заданы неверно\n";
}

struct Options {
    bool json = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> quiz;
};

// Parses the arguments; on a mistake writes it with the usage to `err` and
// returns nothing.
std::optional<Options> parseArguments(const std::vector<std::string>& arguments, std::ostream& err)
{
    Options options;
    // Once "--" has been seen, later arguments skip the option branches: "-- --json" names a file
    // or folder called "--json".
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--json") {
            options.json = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            options.help = true;
        } else if (!optionsEnded && argument == "--version") {
            options.version = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            // A lone "-" has size 1 and so is not refused here but goes on as a path. Parsing
            // stops at the first mistake, so "--help --bad" ends here without showing the help.
            err << kCheckerName << ": неизвестный параметр «" << argument << "»\n" << kUsage << kSeeHelp;
            return std::nullopt;
        } else if (const auto problem = quizArgumentProblem(options.quiz, argument)) {
            // The helper is given the path accepted so far along with the new one, and any text it
            // returns ends the parsing. Only an argument it has no objection to is stored.
            err << kCheckerName << ": " << *problem << "\n" << kUsage << kSeeHelp;
            return std::nullopt;
        } else {
            options.quiz = argument;
        }
    }
    return options;
}

}  // namespace

int runChecker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const std::optional<Options> options = parseArguments(arguments, err);
    // The mistake and the usage are already on `err`, so only the status is left to give.
    if (!options)
        return kCheckUnreadable;
    // Tested before the version, so with both options given only the help is printed.
    if (options->help) {
        out << helpText();
        return kCheckPlayable;
    }
    if (options->version) {
        out << kCheckerName << " " << QUIZ_TRAINER_VERSION << "\n";
        return kCheckPlayable;
    }

    // The working folder is named in messages as "./1.txt".
    const QuizLocation quiz = options->quiz ? quizAt(*options->quiz) : quizInFolder(".");
    try {
        // Declared outside the inner try so that it outlives it: that handler covers the reading
        // alone, while the outer one also covers the check and the report.
        TaskFile file;
        try {
            file = readQuizTaskFile(quiz);
        } catch (const TaskFileError& error) {
            // The text names the file, so it can carry whatever characters the file's name has;
            // control characters are escaped before they reach the terminal.
            err << kCheckerName << ": " << escapeControls(error.what()) << "\n";
            return kCheckUnreadable;
        }
        // The problems are summed up as they are found, never all kept.
        ProblemSummary summary(file.topics.size());
        // Problems arrive in no set order, so the summary cannot count on getting them by line.
        checkTaskFile(file, quiz.pictureRoot, [&summary](CheckProblem&& problem) { summary.add(std::move(problem)); });
        if (options->json)
            writeJsonReport(out, file, summary);
        else
            writeTextReport(out, file, summary, quiz.taskFile.string());
        return summary.tally().exitStatus();
    } catch (const std::bad_alloc&) {
        // Leaving the try block has already destroyed the file and the summary, so their memory is
        // given back before this message is built.
        err << kCheckerName << ": не хватило памяти, чтобы проверить файл заданий "
            << escapeControls(quiz.taskFile.string()) << "\n";
        return kCheckUnreadable;
    }
}

}  // namespace trainer
