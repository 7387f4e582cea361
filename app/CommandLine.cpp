/*
 * Turns the command line into one StartupCommand and answers what is asked of it afterwards.
 * parseStartupCommand() walks the arguments once, left to right, and either fills a command or
 * gives it up for a new one from misuse(), so a wrong argument wins even over a --help before it.
 * The caller is to ask answerWithoutWindows() first, because help, version and misuse end there
 * with an exit status. For Run, location() or quizToEdit() then picks the quiz; both prefer the
 * one named but differ for a start from the menu. Of all these, location() is the one that itself
 * looks at the disk.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

namespace trainer {
namespace {

// Opens the help and stands in the misuse message as well, so it ends its own line.
constexpr std::string_view kUsage = "Использование: quiz-trainer [--edit] [ПАПКА | ФАЙЛ]\n";
constexpr std::string_view kSeeHelp = "Подробнее: quiz-trainer --help\n";

// Printed below kUsage and an empty line. The options, the exit statuses and the range 1–30 are
// written out by hand, so a change in either parser has to be repeated here.
constexpr std::string_view kHelp =
    "Открывает викторину и показывает её темы:\n"
    "  без аргумента  файл заданий 1.txt и папку картинок basa в текущей папке;\n"
    "  ПАПКА          файл заданий 1.txt и папку картинок basa в ПАПКЕ;\n"
    "  ФАЙЛ           этот файл заданий и папку картинок basa рядом с ним.\n"
    "Имя 1.txt, как и имена картинок, можно писать в любом регистре.\n"
    "В главном окне «Открыть…» (Ctrl+O) открывает другую викторину;\n"
    "последняя открытая запоминается для запуска из меню.\n"
    "Там же «Создать викторину…» открывает новую викторину в редакторе\n"
    "викторин, а «Изменить викторину…» — открытую.\n"
    "В окне итогов Ctrl+C копирует итоги для вставки в таблицу,\n"
    "а Ctrl+S сохраняет их в файл CSV.\n"
    "\n"
    "Параметры:\n"
    "  --edit       открыть викторину в редакторе викторин; папка без файла\n"
    "               заданий — новая викторина, которая сохранится в ней;\n"
    "               с --from-menu без ПАПКИ и ФАЙЛА — новая викторина,\n"
    "               у которой ещё нет папки\n"
    "  --from-menu  так программу запускает меню рабочего стола: без ПАПКИ\n"
    "               и ФАЙЛА открыть последнюю открытую викторину, а если её\n"
    "               нет, пример, который ставится вместе с программой\n"
    "  --class-results ПАПКА\n"
    "               показать итоги класса: попытки учеников в папке итогов\n"
    "  --help       показать эту справку и выйти\n"
    "  --version    показать версию и выйти\n"
    "  --           всё, что дальше, — имя папки или файла\n"
    "Понимаются и общие параметры Qt, например -platform ИМЯ и -style ИМЯ.\n"
    "\n"
    "Преобразования (без окон, дисплей не нужен):\n"
    "  quiz-trainer --export gift|aiken|csv|tsv ПАПКА ВЫХОД [--seed ЧИСЛО]\n"
    "               викторина для Moodle (GIFT; Aiken — папка ВЫХОД, файл на тему)\n"
    "               или таблицей: тема, вопрос, ответ\n"
    "  quiz-trainer --print-test ПАПКА ВЫХОД.pdf [--variants N] [--seed ЧИСЛО]\n"
    "               [--topics \"ТЕМА,ТЕМА\"] [--questions N]\n"
    "               тест для печати: N вариантов (1–30) и ключ ответов\n"
    "  quiz-trainer --import ФАЙЛ ПАПКА [--languages N,M]\n"
    "               новая викторина в ПАПКЕ без файла заданий из словаря\n"
    "               KWordQuiz или Parley (KVTML), таблицы или выгрузки Anki\n"
    "Они ничего не пишут поверх уже существующих файлов.\n"
    "\n"
    "Код возврата: 0, когда главное окно (с --edit — редактор) закрыто\n"
    "или выведена справка, или преобразование выполнено;\n"
    "1, когда преобразованию не годятся входные данные;\n"
    "2, когда параметры заданы неверно.\n";

// The toolkit's documented options, without their leading dash. Each may be
// written with one dash or two.
constexpr std::array<std::string_view, 2> kToolkitFlags = {"widgetcount", "reverse"};
// The value is the argument that follows. "style" and "stylesheet" are in the next table too,
// because "-style NAME" and "-style=NAME" are both accepted.
constexpr std::array<std::string_view, 12> kToolkitOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin",   "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session",        "display",       "geometry", "style",           "stylesheet"};
// Compared as prefixes, with the "=" as part of them: without it "style" would also match
// "stylesheet" and anything else that begins so.
constexpr std::array<std::string_view, 3> kToolkitOptionsWithEquals = {"style=", "stylesheet=", "qmljsdebugger="};

bool isOneOf(std::string_view name, auto const& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool hasPrefixIn(std::string_view name, auto const& prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

// Starts from an empty command, so the quiz and options read before the problem are dropped and
// cannot be acted on.
StartupCommand misuse(const std::string& problem)
{
    StartupCommand command;
    command.action = StartupCommand::Action::Misuse;
    command.text = std::string(kTrainerName) + ": " + problem + "\n" + std::string(kUsage) + std::string(kSeeHelp);
    return command;
}

}  // namespace

std::optional<QuizLocation> StartupCommand::location(const std::optional<std::string>& remembered,
                                                    const std::filesystem::path& sampleFolder) const
{
    // A quiz named by the user is not tested for existence here, and nothing else is tried in its
    // place.
    if (quiz)
        return quizAt(*quiz);
    if (!fromMenu)
        return quizInWorkingFolder();
    // With an error code these checks do not throw: a path that cannot be examined counts as
    // absent, and the search goes on to the next choice.
    std::error_code error;
    if (remembered && !remembered->empty() && std::filesystem::exists(*remembered, error))
        return quizAt(*remembered);
    if (std::filesystem::is_directory(sampleFolder, error))
        return quizInFolder(sampleFolder);
    return std::nullopt;
}

// Unlike location(), a start from the menu ignores the remembered and sample quizzes. An empty
// result is therefore an ordinary answer, which the caller hands on to the editor.
std::optional<QuizLocation> StartupCommand::quizToEdit() const
{
    if (quiz)
        return quizAt(*quiz);
    if (fromMenu)
        return std::nullopt;
    return quizInWorkingFolder();
}

std::optional<int> StartupCommand::answerWithoutWindows(std::ostream& out, std::ostream& err) const
{
    switch (action) {
    case Action::Run:
        return std::nullopt;
    case Action::ShowHelp:
    case Action::ShowVersion:
        out << text << std::flush;
        return kExitAnswered;
    case Action::Misuse:
        // Misuse leaves the switch for the lines below, which write to `err` instead of `out`.
        break;
    }
    err << text << std::flush;
    return kExitMisused;
}

StartupCommand parseStartupCommand(const std::vector<std::string>& arguments)
{
    StartupCommand command;
    // Both are just noted until the loop ends, so that a later wrong argument is still reported
    // and --help wins over --version in either order.
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument and a lone "-" are too short to be options and are handled as paths,
        // as is everything after "--", including a second "--".
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!isOption) {
            // The quiz found so far goes along, so that the check can tell a second path from the
            // first.
            if (const auto problem = quizArgumentProblem(command.quiz, argument))
                return misuse(*problem);
            command.quiz = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--from-menu") {
            command.fromMenu = true;
        } else if (argument == "--edit") {
            command.edit = true;
        } else if (argument == "--class-results") {
            // The next argument is the folder whatever it looks like, even with a leading dash; an
            // empty one is refused.
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return misuse("у параметра «--class-results» нет папки");
            command.classResults = arguments[++i];
        } else {
            // Strips one dash or two, so "-platform" and "--platform" both become "platform". The
            // program's own long options need both dashes: "-edit" gets here as "edit", is in none
            // of the tables and ends as a misuse.
            const std::string_view name = std::string_view(argument).substr(argument.starts_with("--") ? 2 : 1);
            if (isOneOf(name, kToolkitFlags) || hasPrefixIn(name, kToolkitOptionsWithEquals)) {
                command.toolkitArguments.push_back(argument);
            } else if (isOneOf(name, kToolkitOptionsWithValue)) {
                if (i + 1 == arguments.size())
                    return misuse("у параметра «" + argument + "» нет значения");
                command.toolkitArguments.push_back(argument);
                // Option and value stay two neighbouring arguments, and the index moves past the
                // value so that it is not read as a path.
                command.toolkitArguments.push_back(arguments[++i]);
            } else {
                return misuse("неизвестный параметр «" + argument + "»");
            }
        }
    }
    if (help) {
        command.action = StartupCommand::Action::ShowHelp;
        command.text = std::string(kUsage) + "\n" + std::string(kHelp);
    } else if (version) {
        command.action = StartupCommand::Action::ShowVersion;
        command.text = std::string(kTrainerName) + " " + QUIZ_TRAINER_VERSION + "\n";
    }
    return command;
}

}  // namespace trainer
