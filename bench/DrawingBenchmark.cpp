// Drawing a question and answering it, per operation, for topics of 5, 255
// and 10 000 items: the cost is to grow no faster than the item count.

#include "content/SharedState.h"
#include "quiz/AttemptEngine.h"
#include "quiz/ClockSeededRandom.h"
#include "quiz/Zadanie.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint64_t kSeed = 7;
// The program keeps at most this many results in one run; the benchmark
// starts over once it has made as many attempts.
constexpr std::size_t kAttemptsPerRun = 255;

trainer::tzadanie makeTopic(std::size_t items)
{
    trainer::tzadanie topic;
    topic.name = "Тема";
    topic.picture = "тема.bmp";
    for (std::size_t i = 0; i < items; ++i)
        topic.items().push_back({"Вопрос " + std::to_string(i + 1), "Ответ " + std::to_string(i + 1), false});
    return topic;
}

// One operation: the next question is drawn (the continue button, or the
// quiz window being shown for the first question) and answered right. A
// finished attempt is followed by a new one at the same topic, so the cost
// of starting attempts is spread over their questions, as it is for a user.
void DrawAndAnswer(benchmark::State& run)
{
    trainer::SharedState state;
    state.topics.push_back(makeTopic(static_cast<std::size_t>(run.range(0))));
    trainer::ClockSeededRandom random(kSeed);
    trainer::AttemptEngine engine(state, random);

    for (auto _ : run) {
        if (engine.running()) {
            engine.continueAttempt();
        } else {
            if (state.resultCount == kAttemptsPerRun)
                state.reset();
            engine.startAttempt(0);
            engine.prepare();
        }
        benchmark::DoNotOptimize(engine.answer(engine.correctPos()));
    }
    run.counters["items"] = static_cast<double>(run.range(0));
}
BENCHMARK(DrawAndAnswer)->Arg(5)->Arg(255)->Arg(10000);

// The dearest single drawing: the attempt's last question, when every other
// item has been asked and only one draw in n finds it.
void DrawLastQuestion(benchmark::State& run)
{
    const auto items = static_cast<std::size_t>(run.range(0));
    trainer::tmas current = makeTopic(items).items();
    for (trainer::tvopros& item : current)
        item.used = true;
    const std::size_t last = items / 2;
    trainer::ClockSeededRandom random(kSeed);

    for (auto _ : run) {
        current[last].used = false;
        benchmark::DoNotOptimize(trainer::Zadanie(current, random));
    }
}
BENCHMARK(DrawLastQuestion)->Arg(5)->Arg(255)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
