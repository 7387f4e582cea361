/*
 * Carries out a parsed conversion: an export, a printed test or an import. runExchangeCommand()
 * picks one of three functions, which read and prepare the data first and write towards the end.
 * They report a fatal problem by throwing Unusable, which becomes one line on `err` and the status
 * for unusable input. Questions or topics that merely have to be left out are named on `err`, and
 * the conversion still succeeds if something remains. Output that already exists is refused before
 * it is written.
 */
#include "app/ExchangeRun.h"

#include "content/QuizLocation.h"
#include "exchange/DrawableTopics.h"
#include "exchange/MoodleExport.h"
#include "exchange/QuizImport.h"
#include "exchange/QuizTable.h"
#include "screens/EditedQuiz.h"
#include "screens/PaperTestPrint.h"
#include "screens/SafeFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace trainer {
namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// A problem with the input or the output: the message for standard error.
struct Unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result is never null. Whoever calls this must keep it as long as references into its
// document are in use, as runExport() and runPrintTest() do.
std::unique_ptr<EditedQuiz> readQuiz(const std::string& given)
{
    const QuizLocation location = quizAt(given);
    std::unique_ptr<EditedQuiz> quiz;
    try {
        quiz = EditedQuiz::open(location);
    } catch (const std::exception& error) {
        // Turned into Unusable because runExchangeCommand() catches nothing else; the original
        // text is kept in the message.
        throw Unusable(std::string("викторина не читается: ") + error.what());
    }
    // A folder without a task file opens as a new quiz and not as an error, which suits the editor
    // but leaves nothing to convert.
    if (quiz->isNew())
        throw Unusable("в " + given + " нет файла заданий 1.txt");
    return quiz;
}

// Writes `bytes` to the new file `path`; a file already there is left as it is.
void writeNew(const std::string& path, const std::string& bytes)
{
    const QString name = fromUtf8(path);
    // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
    // well: a dangling link also counts as a name already taken.
    if (QFileInfo(name).exists() || QFileInfo(name).isSymLink())
        throw Unusable(path + " уже есть: программа не пишет поверх файла, которого не создавала");
    // The result is the error message, and an empty one means success.
    const QString error = writeWholeFile(name, QByteArray::fromStdString(bytes));
    if (!error.isEmpty())
        throw Unusable(path + " не записан: " + error.toStdString());
}

void reportLeftOut(const std::vector<std::string>& leftOut, std::ostream& err)
{
    for (const std::string& line : leftOut)
        err << "quiz-trainer: не записано: " << line << "\n";
}

// The day is that of UTC, since system_clock knows no time zone; near midnight it can differ from
// the local date.
std::chrono::year_month_day today()
{
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

int runExport(const ExchangeCommand& command, std::ostream& out, std::ostream& err)
{
    const auto quiz = readQuiz(command.input);
    const std::vector<DocumentTopic>& topics = quiz->document().topics;
    const std::string quizName = quizFolderName(*quiz->location());
    // Collected on the way and reported after the files are written, so a conversion that fails
    // shows its one problem without this list.
    std::vector<std::string> leftOut;
    std::size_t written = 0;
    switch (command.format) {
    case ExchangeCommand::Format::Csv:
    case ExchangeCommand::Format::Tsv: {
        const TableKind kind = command.format == ExchangeCommand::Format::Csv ? TableKind::Csv : TableKind::Tsv;
        writeNew(command.output, writeQuizTable(topics, kind, leftOut));
        for (const DocumentTopic& topic : topics)
            written += topic.items.size();
        out << "Записано: " << command.output << " (вопросов: " << written << ")\n";
        break;
    }
    case ExchangeCommand::Format::Gift: {
        // Without --seed the export uses a fixed seed, so repeated runs start from the same one; a
        // printed test takes a fresh seed instead.
        const ExportDraw draw = drawExportQuestions(topics, command.seed.value_or(kExportSeed));
        leftOut = draw.leftOut;
        for (const ExportTopic& topic : draw.topics)
            written += topic.questions.size();
        // Tested before writeNew(), so that no file without questions is left behind.
        if (written == 0)
            throw Unusable("в викторине нет вопроса, к которому набрать пять разных ответов");
        writeNew(command.output, writeGift(quizName, draw));
        out << "Записано: " << command.output << " (вопросов: " << written << ")\n";
        break;
    }
    case ExchangeCommand::Format::Aiken: {
        const ExportDraw draw = drawExportQuestions(topics, command.seed.value_or(kExportSeed));
        // Has to come before writeAiken(), which is given the same list: assigning afterwards
        // would wipe out whatever it had added.
        leftOut = draw.leftOut;
        const std::vector<AikenFile> files = writeAiken(draw, leftOut);
        if (files.empty())
            throw Unusable("в викторине нет вопроса, к которому набрать пять разных ответов");
        const QString folder = fromUtf8(command.output);
        // mkpath() also succeeds when the folder is already there, so exporting into an existing
        // folder is allowed.
        if (!QDir().mkpath(folder))
            throw Unusable("папка " + command.output + " не создаётся");
        // All names are tested before the first file is written. Otherwise a clash on the third
        // topic would stop the export with two files already in the folder.
        for (const AikenFile& file : files)
            if (QFileInfo::exists(QDir(folder).filePath(fromUtf8(file.name))))
                throw Unusable(QDir(folder).filePath(fromUtf8(file.name)).toStdString()
                               + " уже есть: программа не пишет поверх файла, которого не создавала");
        for (const AikenFile& file : files) {
            const std::string path = QDir(folder).filePath(fromUtf8(file.name)).toStdString();
            writeNew(path, file.bytes);
            out << "Записано: " << path << "\n";
        }
        break;
    }
    }
    reportLeftOut(leftOut, err);
    return kExchangeDone;
}

int runPrintTest(const ExchangeCommand& command, std::ostream& out, std::ostream& err)
{
    const auto quiz = readQuiz(command.input);
    const std::vector<DocumentTopic>& topics = quiz->document().topics;
    // Runs parallel to `topics`: the same index t is used for both below, so neither may be
    // filtered or reordered alone.
    std::vector<tzadanie> drawable = drawableTopics(topics);
    std::vector<std::size_t> chosen;
    if (command.topics.empty()) {
        for (std::size_t t = 0; t < topics.size(); ++t)
            chosen.push_back(t);
    }
    for (const std::string& name : command.topics) {
        // The name must match exactly, including case and spaces, and the first topic of that name
        // is taken. An unknown name ends the run, because leaving it out would print a different
        // test from the one asked for.
        const auto found = std::find_if(topics.begin(), topics.end(),
                                        [&](const DocumentTopic& topic) { return topic.name == name; });
        if (found == topics.end())
            throw Unusable("в викторине нет темы «" + name + "»");
        chosen.push_back(static_cast<std::size_t>(found - topics.begin()));
    }
    std::vector<PaperTopicChoice> choices;
    std::size_t perVariant = 0;
    for (const std::size_t t : chosen) {
        const std::size_t onPaper = itemsOnPaper(drawable[t].items()).size();
        // One topic that cannot be printed is reported and passed over; it is an error only when
        // no topic remains, which the test of perVariant below finds.
        if (onPaper == 0) {
            err << "quiz-trainer: тема «" << topics[t].name
                << "» не печатается: к её вопросам не набрать пяти разных ответов\n";
            continue;
        }
        // --questions is an upper limit for each topic: with 5 asked for, a topic of 12 usable
        // questions gives 5 and a topic of 3 gives 3.
        const std::size_t count = std::min(onPaper, command.questions.value_or(onPaper));
        choices.push_back({t, count});
        perVariant += count;
    }
    if (perVariant == 0)
        throw Unusable("в выбранных темах нет вопроса, к которому набрать пять разных ответов");
    const std::uint64_t seed = command.seed.value_or(freshPaperSeed());
    // `drawable` and `choices` are moved from here and must not be used afterwards; the message
    // below needs just the counts and the seed.
    const PaperTestSheets sheets = drawPaperTest(quizFolderName(*quiz->location()), std::move(drawable),
                                                 std::move(choices), command.variants, seed, today());
    const QString path = fromUtf8(command.output);
    // The same test as in writeNew(), repeated because the PDF is written by a function of its
    // own.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        throw Unusable(command.output + " уже есть: программа не пишет поверх файла, которого не создавала");
    const QString error = writePaperTestPdf(sheets, path);
    if (!error.isEmpty())
        throw Unusable(command.output + " не записан: " + error.toStdString());
    // The variants are numbered from the seed upwards: seed 100 with 4 variants is shown as
    // 100–103. The first number is the one to give to --seed in a later run.
    out << "Записано: " << command.output << " (вариантов: " << command.variants << ", шифры " << seed << "–"
        << seed + command.variants - 1 << ", вопросов в варианте: " << perVariant << ")\n";
    return kExchangeDone;
}

int runImport(const ExchangeCommand& command, std::ostream& out, std::ostream& err)
{
    const QString folder = fromUtf8(command.output);
    const QuizLocation location = quizInFolder(command.output);
    // Tested before the source is opened, so that an existing quiz is refused at once and never
    // reaches save().
    if (QFileInfo::exists(fromUtf8(location.taskFile.string())))
        throw Unusable("в " + command.output + " уже есть файл заданий: новая викторина делается в папке без него");
    ImportedTopics imported;
    try {
        const ImportSource source = openImport(command.input);
        std::optional<KvtmlSides> sides;
        if (command.languages) {
            // Thrown inside the try block, yet not caught by the handler below: Unusable is no
            // ImportError and goes straight up to runExchangeCommand().
            if (!source.kvtml)
                throw Unusable("«--languages» нужен только файлу KVTML");
            // Comparing the larger number covers both: "1,3" is refused for a file with two
            // languages.
            if (std::max(command.languages->first, command.languages->second) > source.languages.size())
                throw Unusable("в файле языков: " + std::to_string(source.languages.size()));
            // From counting from 1 to counting from 0: "1,2" becomes 0 and 1. Without --languages
            // `sides` stays empty and the choice is left to importTopics().
            sides = KvtmlSides{command.languages->first - 1, command.languages->second - 1};
        }
        imported = importTopics(source, sides);
    } catch (const ImportError& error) {
        throw Unusable(command.input + ": " + error.what());
    }
    // Comes before the test for an empty result, so that the user sees what was dropped even when
    // nothing could be imported.
    for (const std::string& line : imported.leftOut)
        err << "quiz-trainer: не перенесено: " << line << "\n";
    if (imported.topics.empty())
        throw Unusable(command.input + ": в файле нет вопросов, которые можно перенести в викторину");
    // The folder is made only once there are topics to put in it, so a useless source file leaves
    // no empty folder.
    if (!QDir().mkpath(folder))
        throw Unusable("папка " + command.output + " не создаётся");
    EditedQuiz quiz(std::filesystem::path(command.output));
    // Both counts are taken before the topics are moved into the quiz, because `imported.topics`
    // cannot be relied on after that.
    const std::size_t topicCount = imported.topics.size();
    const std::size_t itemCount = imported.itemCount();
    quiz.insertTopics(0, std::move(imported.topics), QStringLiteral("Импорт"));
    const QString error = quiz.save();
    if (!error.isEmpty())
        throw Unusable(location.taskFile.string() + " не записан: " + error.toStdString());
    out << "Создана викторина " << location.taskFile.string() << ": тем " << topicCount << ", вопросов " << itemCount
        << "\n";
    for (const std::string& note : imported.notes)
        out << note << "\n";
    return kExchangeDone;
}

}  // namespace

int runExchangeCommand(const ExchangeCommand& command, std::ostream& out, std::ostream& err)
{
    try {
        switch (command.kind) {
        case ExchangeCommand::Kind::Export:
            return runExport(command, out, err);
        case ExchangeCommand::Kind::PrintTest:
            return runPrintTest(command, out, err);
        case ExchangeCommand::Kind::Import:
            return runImport(command, out, err);
        }
    } catch (const Unusable& problem) {
        // Any other exception is not caught here and passes on to the caller.
        err << "quiz-trainer: " << problem.what() << "\n";
    }
    return kExchangeInputUnusable;
}

}  // namespace trainer
