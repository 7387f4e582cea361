/*
 * Recognises a conversion on the command line and parses it, without touching any file. The caller
 * asks here before parseStartupCommand(), and an empty result sends it on to that parser. One loop
 * checks the options and sets the operands aside; these get their meaning after the loop, since
 * options may stand between them. The first problem ends the parsing with a command from
 * misused(), so `misuse` must be tested before any other field is used.
 */
#include "app/ExchangeCommandLine.h"

#include "quiz/PaperTest.h"

#include <algorithm>
#include <charconv>

namespace trainer {
namespace {

bool isConversion(const std::string& argument)
{
    return argument == "--export" || argument == "--print-test" || argument == "--import";
}

// Takes plain decimal digits and nothing else. from_chars skips no spaces and accepts no sign for
// an unsigned type, "12a" fails because reading stops before the "a", and a value too large for
// the type is an error instead of wrapping round.
std::optional<unsigned long long> number(const std::string& text)
{
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Keeps empty parts and spaces: "A,,B" gives "A", "" and "B", and an empty text gives one empty
// part. The result is thus never empty, so an empty --topics value names a topic "" and does not
// mean every topic.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The other fields keep their defaults; a `misuse` that is not empty is the sign of failure.
ExchangeCommand misused(const std::string& problem)
{
    ExchangeCommand command;
    command.misuse = "quiz-trainer: " + problem + "\nИспользование:\n" + kExchangeUsage
                     + "Подробнее: quiz-trainer --help\n";
    return command;
}

}  // namespace

// A const at namespace scope would be private to this file; the extern declaration in the header
// is what lets others link to it.
const char* const kExchangeUsage =
    "  quiz-trainer --export gift|aiken|csv|tsv ПАПКА ВЫХОД [--seed ЧИСЛО]\n"
    "  quiz-trainer --print-test ПАПКА ВЫХОД.pdf [--variants N] [--seed ЧИСЛО]\n"
    "               [--topics \"ТЕМА,ТЕМА\"] [--questions N]\n"
    "  quiz-trainer --import ФАЙЛ ПАПКА [--languages N,M]\n";

std::optional<ExchangeCommand> parseExchangeCommand(const std::vector<std::string>& arguments)
{
    // After "--" every argument is a path.
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), std::string("--"));
    // Looks past the first place too, so that a conversion after other arguments gets a message of
    // its own and not the ordinary parser's "unknown option". In "-- --export" the word is a path
    // and no conversion is found.
    const auto first = std::find_if(arguments.begin(), optionsEnd, isConversion);
    if (first == optionsEnd)
        return std::nullopt;
    if (first != arguments.begin())
        return misused("«" + *first + "» должен быть первым параметром");
    ExchangeCommand command;
    std::vector<std::string> operands;
    const std::string& kind = *first;
    command.kind = kind == "--export" ? ExchangeCommand::Kind::Export
                   : kind == "--print-test" ? ExchangeCommand::Kind::PrintTest
                                            : ExchangeCommand::Kind::Import;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Here two dashes make an option; "-" or "-x" is an operand, where parseStartupCommand()
        // would look up "-x" as an option.
        if (optionsEnded || argument.size() < 2 || !argument.starts_with("--")) {
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const auto allowed = [&](ExchangeCommand::Kind for1, std::optional<ExchangeCommand::Kind> for2 = {}) {
            return command.kind == for1 || (for2 && command.kind == *for2);
        };
        // An option of another conversion is refused, not ignored, and so is a second conversion
        // word such as --import after --export.
        const bool known = (argument == "--seed" && allowed(ExchangeCommand::Kind::Export, ExchangeCommand::Kind::PrintTest))
                           || ((argument == "--variants" || argument == "--topics" || argument == "--questions")
                               && allowed(ExchangeCommand::Kind::PrintTest))
                           || (argument == "--languages" && allowed(ExchangeCommand::Kind::Import));
        if (!known)
            return misused("параметр «" + argument + "» не подходит к «" + kind + "»");
        if (i + 1 == arguments.size())
            return misused("у параметра «" + argument + "» нет значения");
        // Taken whatever it looks like: in "--seed --variants" the value is "--variants", which
        // number() then refuses. A repeated option replaces the earlier value.
        const std::string& value = arguments[++i];
        if (argument == "--topics") {
            command.topics = splitAtCommas(value);
            continue;
        }
        if (argument == "--languages") {
            const std::vector<std::string> parts = splitAtCommas(value);
            const auto question = parts.size() == 2 ? number(parts[0]) : std::nullopt;
            const auto answer = parts.size() == 2 ? number(parts[1]) : std::nullopt;
            // Languages count from 1, so 0 is refused here, and runImport() can subtract 1 without
            // wrapping. Whether the file has that many languages is known only there.
            if (!question || !answer || *question == 0 || *answer == 0 || *question == *answer)
                return misused("«--languages» ждёт два разных номера языков через запятую, например 1,2");
            command.languages = std::pair<std::size_t, std::size_t>(*question, *answer);
            continue;
        }
        const auto given = number(value);
        if (!given)
            return misused("«" + argument + "» ждёт число, а не «" + value + "»");
        if (argument == "--seed") {
            command.seed = *given;
        } else if (argument == "--variants") {
            // The message spells the limits out, so it has to follow the two constants.
            if (*given < kFewestPaperVariants || *given > kMostPaperVariants)
                return misused("вариантов может быть от 1 до 30");
            command.variants = *given;
        } else {
            if (*given == 0)
                return misused("«--questions» ждёт число больше нуля");
            command.questions = *given;
        }
    }
    // Export has one operand more, the format in front. Once it is removed, "gift QUIZ OUT" has
    // become "QUIZ OUT" and the checks below fit all three conversions.
    if (command.kind == ExchangeCommand::Kind::Export) {
        if (operands.empty())
            return misused("«--export» ждёт формат: gift, aiken, csv или tsv");
        const std::string format = operands.front();
        if (format == "gift")
            command.format = ExchangeCommand::Format::Gift;
        else if (format == "aiken")
            command.format = ExchangeCommand::Format::Aiken;
        else if (format == "csv")
            command.format = ExchangeCommand::Format::Csv;
        else if (format == "tsv")
            command.format = ExchangeCommand::Format::Tsv;
        else
            return misused("неизвестный формат «" + format + "»: бывают gift, aiken, csv и tsv");
        operands.erase(operands.begin());
    }
    if (operands.size() != 2)
        return misused("«" + kind + "» ждёт " + (command.kind == ExchangeCommand::Kind::Import ? "ФАЙЛ и ПАПКУ" : "ПАПКУ и ВЫХОД"));
    // An empty argument was counted as an operand above, so the count alone does not catch it.
    if (std::any_of(operands.begin(), operands.end(), [](const std::string& operand) { return operand.empty(); }))
        return misused("пустое имя папки или файла");
    command.input = operands[0];
    command.output = operands[1];
    return command;
}

}  // namespace trainer
