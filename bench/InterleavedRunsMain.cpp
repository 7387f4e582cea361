// Times whole processes in turn: every round runs each command once, the
// first command of a round moving on by one each round, so that a machine
// getting busier or quieter affects all commands alike.
//
// usage: bench-interleaved-runs [--ratio LABEL/LABEL]... RUNS WARMUP
//            -- LABEL COMMAND [ARG...] [-- LABEL COMMAND [ARG...]]...
//
// WARMUP rounds run first and are not counted. Prints one line per command:
//   LABEL median_ms q1_ms q3_ms min_ms max_ms ratio rss_median_kb rss_max_kb
// where ratio is the median over the rounds of the command's time divided
// by the first command's time in the same round, and rss is the peak
// resident memory of each run. Then, for each --ratio A/B, one line
//   ratio A/B median q1 q3 min max
// of A's time divided by B's in the same round, over the rounds. The
// commands' output is discarded; a command that fails stops everything,
// and its error output is shown.

#include "RunStatistics.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    std::string label;
    std::vector<char*> argv;  // ends with nullptr
    std::vector<double> millis;
    std::vector<double> ratios;
    std::vector<double> peakKilobytes;
};

struct Run {
    double millis = 0;
    double peakKilobytes = 0;
};

double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "bench-interleaved-runs: %s\n", message.c_str());
    std::exit(1);
}

void showErrorOutput(int errorFile)
{
    ::lseek(errorFile, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(errorFile, buffer, sizeof buffer)) > 0)
        std::fwrite(buffer, 1, static_cast<std::size_t>(n), stderr);
}

// Runs `command` to its end, its output discarded and its error output kept
// in `errorFile`. Stops everything when it does not end with status 0.
Run runOnce(const Command& command, int errorFile)
{
    if (::ftruncate(errorFile, 0) != 0 || ::lseek(errorFile, 0, SEEK_SET) != 0)
        fail("cannot reuse the error output file");
    const double start = now();
    const pid_t child = ::fork();
    if (child < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(errorFile, STDERR_FILENO);
        ::execvp(command.argv[0], command.argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", command.argv[0], std::strerror(errno));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        fail(std::string("wait4: ") + std::strerror(errno));
    const double elapsed = now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        showErrorOutput(errorFile);
        fail(command.label + " failed with status " + std::to_string(status));
    }
    return {elapsed, static_cast<double>(usage.ru_maxrss)};
}

int positiveNumber(const char* text, const char* what)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 100000)
        fail(std::string("bad ") + what + ": " + text);
    return static_cast<int>(value);
}

std::vector<Command> parseCommands(int first, int argc, char* argv[])
{
    std::vector<Command> commands;
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
            continue;
        }
        if (commands.empty())
            fail("commands must start with --");
        Command& command = commands.back();
        if (command.label.empty())
            command.label = argv[i];
        else
            command.argv.push_back(argv[i]);
    }
    for (Command& command : commands) {
        if (command.argv.empty())
            fail("a command has no program");
        command.argv.push_back(nullptr);
    }
    if (commands.empty())
        fail("no commands");
    return commands;
}

// A ratio asked for with --ratio: the indexes of its two commands.
struct RatioOf {
    std::string name;
    std::size_t numerator = 0;
    std::size_t denominator = 0;
};

std::size_t commandIndex(const std::vector<Command>& commands, const std::string& label)
{
    for (std::size_t index = 0; index < commands.size(); ++index) {
        if (commands[index].label == label)
            return index;
    }
    fail("--ratio names no command labelled " + label);
}

RatioOf parseRatio(const std::string& name, const std::vector<Command>& commands)
{
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos)
        fail("--ratio needs LABEL/LABEL: " + name);
    return {name, commandIndex(commands, name.substr(0, slash)), commandIndex(commands, name.substr(slash + 1))};
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> ratioNames;
    int first = 1;
    while (first + 1 < argc && std::strcmp(argv[first], "--ratio") == 0) {
        ratioNames.emplace_back(argv[first + 1]);
        first += 2;
    }
    if (argc - first < 5) {
        std::fprintf(stderr, "usage: bench-interleaved-runs [--ratio LABEL/LABEL]... RUNS WARMUP -- LABEL COMMAND "
                             "[ARG...] [-- ...]...\n");
        return 2;
    }
    const int runs = positiveNumber(argv[first], "run count");
    const int warmup = positiveNumber(argv[first + 1], "warm-up count");
    if (runs == 0)
        fail("at least one run is needed");
    std::vector<Command> commands = parseCommands(first + 2, argc, argv);
    std::vector<RatioOf> ratiosOf;
    for (const std::string& name : ratioNames)
        ratiosOf.push_back(parseRatio(name, commands));
    std::vector<std::vector<double>> askedRatios(ratiosOf.size());

    std::FILE* errorStream = std::tmpfile();
    if (!errorStream)
        fail("cannot make a file for error output");
    const int errorFile = fileno(errorStream);

    const std::size_t count = commands.size();
    for (int round = 0; round < warmup + runs; ++round) {
        std::vector<Run> results(count);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t index = (static_cast<std::size_t>(round) + k) % count;
            results[index] = runOnce(commands[index], errorFile);
        }
        if (round < warmup)
            continue;
        for (std::size_t index = 0; index < count; ++index) {
            commands[index].millis.push_back(results[index].millis);
            commands[index].ratios.push_back(results[index].millis / results[0].millis);
            commands[index].peakKilobytes.push_back(results[index].peakKilobytes);
        }
        for (std::size_t asked = 0; asked < ratiosOf.size(); ++asked) {
            askedRatios[asked].push_back(results[ratiosOf[asked].numerator].millis
                                         / results[ratiosOf[asked].denominator].millis);
        }
    }

    std::printf("%-12s %10s %10s %10s %10s %10s %8s %14s %11s\n", "label", "median_ms", "q1_ms", "q3_ms", "min_ms",
                "max_ms", "ratio", "rss_median_kb", "rss_max_kb");
    for (const Command& command : commands) {
        const trainer::bench::Summary time = trainer::bench::summarize(command.millis);
        const trainer::bench::Summary ratio = trainer::bench::summarize(command.ratios);
        const trainer::bench::Summary memory = trainer::bench::summarize(command.peakKilobytes);
        std::printf("%-12s %10.2f %10.2f %10.2f %10.2f %10.2f %8.3f %14.0f %11.0f\n", command.label.c_str(), time.median,
                    time.lowerQuartile, time.upperQuartile, time.min, time.max, ratio.median, memory.median,
                    memory.max);
    }
    for (std::size_t asked = 0; asked < ratiosOf.size(); ++asked) {
        const trainer::bench::Summary ratio = trainer::bench::summarize(askedRatios[asked]);
        std::printf("ratio %s %.3f %.3f %.3f %.3f %.3f\n", ratiosOf[asked].name.c_str(), ratio.median,
                    ratio.lowerQuartile, ratio.upperQuartile, ratio.min, ratio.max);
    }
    return 0;
}
