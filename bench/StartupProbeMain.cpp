// Start-up probe: builds the program exactly as app/main.cpp does,
// in the quiz folder given, and ends as soon as the main window has been
// shown and painted.
//
// usage: bench-startup-probe [--phases] FOLDER
// --phases prints, on stdout, the milliseconds from the start of main to the
// end of each start-up step, the resident memory then, and at the end the
// process's peak resident memory.

#include "ExitingReporter.h"
#include "PaintedExit.h"
#include "ProcessStatus.h"

#include "quiz/ClockSeededRandom.h"
#include "screens/ApplicationTitle.h"
#include "screens/FontConfigPreload.h"
#include "screens/TrainerProgram.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Times the steps of start-up, with the resident memory after each, when
// asked to; otherwise does nothing.
class PhaseLog {
public:
    explicit PhaseLog(bool enabled) : enabled_(enabled), start_(Clock::now()) {}

    void mark(const char* step)
    {
        if (enabled_)
            marks_.push_back({step, Clock::now(), statusKilobytes("VmRSS")});
    }

    void print() const
    {
        if (!enabled_)
            return;
        for (const Mark& mark : marks_) {
            std::printf("%-16s %8.2f ms %8ld kB resident\n", mark.step,
                        std::chrono::duration<double, std::milli>(mark.at - start_).count(), mark.residentKilobytes);
        }
        std::printf("%-16s %20ld kB\n", "peak resident", statusKilobytes("VmHWM"));
    }

private:
    struct Mark {
        const char* step;
        Clock::time_point at;
        long residentKilobytes;
    };

    bool enabled_;
    Clock::time_point start_;
    std::vector<Mark> marks_;
};

}  // namespace

int main(int argc, char* argv[])
{
    const bool phases = argc == 3 && std::strcmp(argv[1], "--phases") == 0;
    if (argc != 2 && !phases) {
        std::fprintf(stderr, "usage: bench-startup-probe [--phases] FOLDER\n");
        return 2;
    }
    PhaseLog log(phases);
    log.mark("main");
    const char* folder = argv[argc - 1];
    if (::chdir(folder) != 0) {
        std::perror(folder);
        return 2;
    }
    int qtArgc = 1;

    trainer::FontConfigPreload fontConfig;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(trainer::applicationTitle(QCoreApplication::applicationFilePath()));
    log.mark("application");

    trainer::bench::ExitingReporter reporter;
    trainer::TrainerProgram program(reporter, std::make_unique<trainer::ClockSeededRandom>(),
                                    trainer::quizInWorkingFolder(), nullptr, &fontConfig);
    log.mark("windows");

    trainer::bench::exitOncePainted(program.Form1, [&] {
        log.mark("painted");
        log.print();
    });
    program.show();
    return QApplication::exec();
}
