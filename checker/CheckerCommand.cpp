#include "checker/CheckerCommand.h"

#include "checker/CheckReport.h"
#include "checker/TaskFileCheck.h"
#include "content/QuizLocation.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace trainer {
namespace {

constexpr std::string_view kUsage = "Использование: quiz-trainer-check [--json] [ПАПКА]\n";
constexpr std::string_view kSeeHelp = "Подробнее: quiz-trainer-check --help\n";

constexpr std::string_view kHelp =
    "Проверяет файл заданий 1.txt в ПАПКЕ (по умолчанию в текущей; имя файла\n"
    "в любом регистре) так, как его прочтёт quiz-trainer, и перечисляет\n"
    "по номерам строк, что стоит исправить: обрезанные до 30 символов вопросы\n"
    "и ответы, тему без закрывающей строки «#», байты вне кодировки, темы\n"
    "меньше чем из 5 вопросов, ненайденные или нечитаемые картинки тем и окна\n"
    "вопросов (папка basa), одинаковые ответы в теме, пустые вопросы и ответы.\n"
    "Сообщает найденную кодировку и итог.\n"
    "Ошибка: тему нельзя начать или программа покажет сообщение об ошибке.\n"
    "Замечание: программа справится, но автор, скорее всего, хотел иного.\n"
    "\n"
    "Параметры:\n"
    "  --json     вместо списка вывести один документ JSON (тексты в UTF-8):\n"
    "             encoding, topics (name, picture, items: question, answer),\n"
    "             problems (line, topic — номер темы в topics с 0, kind,\n"
    "             severity, message)\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Код возврата:\n"
    "  0  ошибок нет: все темы можно пройти без сообщений об ошибках\n"
    "  1  есть ошибки: тему нельзя начать или программа покажет ошибку\n"
    "  2  файл 1.txt не читается или параметры заданы неверно\n";

struct Options {
    bool json = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> folder;
};

// Parses the arguments; on a mistake writes it with the usage to `err` and
// returns nothing.
std::optional<Options> parseArguments(const std::vector<std::string>& arguments, std::ostream& err)
{
    Options options;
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
            err << kCheckerName << ": неизвестный параметр «" << argument << "»\n" << kUsage << kSeeHelp;
            return std::nullopt;
        } else if (options.folder) {
            err << kCheckerName << ": можно указать только одну папку\n" << kUsage << kSeeHelp;
            return std::nullopt;
        } else {
            options.folder = argument;
        }
    }
    return options;
}

}  // namespace

int runChecker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const std::optional<Options> options = parseArguments(arguments, err);
    if (!options)
        return kCheckUnreadable;
    if (options->help) {
        out << kUsage << kHelp;
        return kCheckPlayable;
    }
    if (options->version) {
        out << kCheckerName << " " << QUIZ_TRAINER_VERSION << "\n";
        return kCheckPlayable;
    }

    const std::filesystem::path folder = options->folder.value_or(".");
    const std::string taskFilePath = quizInFolder(folder).taskFile.string();
    TaskFileCheck check;
    try {
        check = checkTaskFolder(folder);
    } catch (const TaskFileError& error) {
        err << kCheckerName << ": " << taskFilePath << ": " << error.what() << "\n";
        return kCheckUnreadable;
    }

    out << (options->json ? jsonReport(check) : textReport(check, taskFilePath));
    return check.exitStatus();
}

}  // namespace trainer
