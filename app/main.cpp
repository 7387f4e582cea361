#include "app/CommandLine.h"
#include "app/ExchangeCommandLine.h"
#include "app/ExchangeRun.h"
#include "quiz/ClockSeededRandom.h"
#include "screens/ApplicationTitle.h"
#include "screens/FontConfigPreload.h"
#include "screens/MessageBoxReporter.h"
#include "screens/QtTranslation.h"
#include "screens/QuizMemory.h"
#include "screens/TrainerProgram.h"
#include "screens/classroom/ClassResultsWindow.h"

#include <QApplication>
#include <QGuiApplication>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A conversion (--export, --print-test, --import) needs no display: the
// toolkit draws offscreen whatever the environment says.
int convert(const trainer::ExchangeCommand& command, char* programName)
{
    if (!command.misuse.empty()) {
        std::cerr << command.misuse << std::flush;
        return trainer::kExchangeMisused;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a desktop session the toolkit notes that it has no runtime
    // folder of the user's; that is no problem of the conversion's.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && !message.startsWith(QLatin1String("QStandardPaths: ")))
            std::cerr << "quiz-trainer: " << message.toStdString() << std::endl;
    });
    int toolkitArgc = 1;
    char* toolkitArgv[] = {programName, nullptr};
    QGuiApplication application(toolkitArgc, toolkitArgv);
    return trainer::runExchangeCommand(command, std::cout, std::cerr);
}

}  // namespace

// quiz-trainer [--from-menu] [--edit] [FOLDER | TASKFILE]: reads the task
// file and the pictures in basa/ of the quiz named, by default the working
// folder's (from the desktop menu: the quiz opened last, else the sample
// quiz), shows the main window and runs until it is closed; with --edit,
// opens the quiz in the quiz editor instead (from the menu: a new quiz)
// and runs until the last window is closed; with --class-results FOLDER,
// shows the teacher's view of that results folder alone. --help, --version and
// a wrong command line are answered before the toolkit looks for a display.
int main(int argc, char* argv[])
{
    if (const auto conversion = trainer::parseExchangeCommand({argv + 1, argv + argc}))
        return convert(*conversion, argv[0]);
    const trainer::StartupCommand command = trainer::parseStartupCommand({argv + 1, argv + argc});
    if (const auto status = command.answerWithoutWindows(std::cout, std::cerr))
        return *status;

    // The application object sees only the toolkit's own options, so that
    // it cannot take a quiz path for one of them.
    std::vector<std::string> toolkitArguments{argv[0]};
    toolkitArguments.insert(toolkitArguments.end(), command.toolkitArguments.begin(), command.toolkitArguments.end());
    std::vector<char*> toolkitArgv;
    for (std::string& argument : toolkitArguments)
        toolkitArgv.push_back(argument.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArguments.size());

    // The settings that name the last quiz need only the organisation's
    // name. The font configuration is loaded on a thread of its own from
    // before the toolkit starts, so that the load overlaps the application
    // object's connection to the display.
    QApplication::setOrganizationName(QString::fromLatin1(trainer::kTrainerName));
    const trainer::QuizMemory memory;
    trainer::FontConfigPreload fontConfig;
    QApplication application(toolkitArgc, toolkitArgv.data());
    QApplication::setApplicationName(trainer::applicationTitle(QCoreApplication::applicationFilePath()));
    trainer::installQtTranslation(application);

    if (command.classResults) {
        trainer::ClassResultsWindow view(QString::fromStdString(*command.classResults));
        view.show();
        return QApplication::exec();
    }

    trainer::MessageBoxReporter reporter(QApplication::applicationName());
    auto random = std::make_unique<trainer::ClockSeededRandom>();
    const auto program =
        command.edit ? std::make_unique<trainer::TrainerProgram>(
                           reporter, std::move(random), trainer::TrainerProgram::StartInEditor{command.quizToEdit()},
                           &memory, &fontConfig)
                     : std::make_unique<trainer::TrainerProgram>(reporter, std::move(random),
                                                                 command.location(memory.lastQuiz(), QUIZ_SAMPLE_DIR),
                                                                 &memory, &fontConfig);
    program->show();
    return QApplication::exec();
}
