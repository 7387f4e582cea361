// The task file reader against a plain read of the same file split into
// lines (std::getline into a vector of strings), in turn in one process.
//
// usage: bench-reader [MEGABYTES | --large] [RUNS]   (defaults: 50 and 21)
//
// Writes a generated task file of MEGABYTES, or with --large the large
// quiz file of GeneratedTaskFile.h, into a temporary folder and times RUNS
// rounds of one read each way, which way goes first alternating, on two
// kinds of heap:
//   warm   the memory earlier reads freed is kept and reused, so a read
//          costs only its own work;
//   fresh  that memory is given back to the system before each read, so
//          a read also pays for touching new pages, as the program does
//          when it reads the file at start-up.
// Either way both reads of a round meet the same heap, whatever the other
// one left behind. Prints, per heap and way, the median and quartiles in
// milliseconds and the median throughput, and per heap the ratio: the
// median over the rounds of the plain read's time divided by the reader's,
// so 1 means as fast as the plain read and 0.5 half as fast.

#include "GeneratedTaskFile.h"
#include "RunStatistics.h"

#include "content/TaskFileReader.h"

#include <malloc.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Removes the temporary folder however the program leaves main.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-reader-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The plain way: every line of the file as a string.
std::vector<std::string> plainLineRead(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

// The reader as the program uses it at start-up.
trainer::TaskFile readerRead(const std::string& path)
{
    return trainer::readTaskFile(path, trainer::ReadDetail::TopicsOnly);
}

std::size_t count(const std::vector<std::string>& lines)
{
    return lines.size();
}

std::size_t count(const trainer::TaskFile& file)
{
    return file.topics.size();
}

enum class Heap { Warm, Fresh };

// The time to have the file's content in memory; freeing it afterwards is
// not counted, as the program keeps what it reads until it ends.
template <typename Read>
double timeMillis(Read read, const std::string& path, Heap heap, std::size_t& sink)
{
    if (heap == Heap::Fresh)
        ::malloc_trim(0);
    const auto start = Clock::now();
    const auto content = read(path);
    const auto stop = Clock::now();
    sink += count(content);
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

struct Series {
    std::vector<double> plain;
    std::vector<double> reader;
    std::vector<double> ratios;
};

Series measure(const std::string& path, Heap heap, long runs, std::size_t& sink)
{
    timeMillis(plainLineRead, path, heap, sink);
    timeMillis(readerRead, path, heap, sink);
    Series series;
    for (long round = 0; round < runs; ++round) {
        double plainMillis = 0;
        double readerMillis = 0;
        if (round % 2 == 0) {
            plainMillis = timeMillis(plainLineRead, path, heap, sink);
            readerMillis = timeMillis(readerRead, path, heap, sink);
        } else {
            readerMillis = timeMillis(readerRead, path, heap, sink);
            plainMillis = timeMillis(plainLineRead, path, heap, sink);
        }
        series.plain.push_back(plainMillis);
        series.reader.push_back(readerMillis);
        series.ratios.push_back(plainMillis / readerMillis);
    }
    return series;
}

void print(const char* heap, const Series& series, double mebibytes)
{
    for (const auto& [way, millis] : {std::pair{"plain", &series.plain}, std::pair{"reader", &series.reader}}) {
        const trainer::bench::Summary summary = trainer::bench::summarize(*millis);
        std::printf("%-6s %-7s %10.1f %10.1f %10.1f %10.1f\n", heap, way, summary.median, summary.lowerQuartile,
                    summary.upperQuartile, mebibytes / summary.median * 1e3);
    }
    std::printf("%-6s %-7s %10.3f\n", heap, "ratio", trainer::bench::summarize(series.ratios).median);
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool large = argc > 1 && std::strcmp(argv[1], "--large") == 0;
    const long megabytes = large ? 0 : argc > 1 ? std::atol(argv[1]) : 50;
    const long runs = argc > 2 ? std::atol(argv[2]) : 21;
    if (argc > 3 || (!large && megabytes < 1) || runs < 1) {
        std::fprintf(stderr, "usage: bench-reader [MEGABYTES | --large] [RUNS]\n");
        return 2;
    }

    // Every block comes from the one heap, which glibc otherwise shrinks
    // or leaves by thresholds that move as blocks are freed, so the heap a
    // read met would depend on what ran before it.
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, INT_MAX);

    const TemporaryFolder folder;
    const std::string path = (folder.path() / "1.txt").string();
    double mebibytes = 0;
    {
        const std::string content =
            large ? trainer::bench::generateLargeTaskFile()
                  : trainer::bench::generateTaskFile(static_cast<std::size_t>(megabytes) * 1024 * 1024);
        std::ofstream out(path, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            std::fprintf(stderr, "bench-reader: cannot write %s\n", path.c_str());
            return 1;
        }
        mebibytes = static_cast<double>(content.size()) / (1024.0 * 1024.0);
    }

    std::size_t sink = 0;
    const Series warm = measure(path, Heap::Warm, runs, sink);
    const Series fresh = measure(path, Heap::Fresh, runs, sink);

    std::printf("size_mib %.1f\n", mebibytes);
    std::printf("%-6s %-7s %10s %10s %10s %10s\n", "heap", "way", "median_ms", "q1_ms", "q3_ms", "mib_per_s");
    print("warm", warm, mebibytes);
    print("fresh", fresh, mebibytes);
    return sink == 0 ? 1 : 0;
}
