/*
 * Plays whole attempts through the engine and checks the record it hands out when an attempt ends,
 * whether finished or abandoned. The engine draws its questions from scripted numbers and reads
 * its time from a variable the tests move forward by hand, so each expected text, position and
 * duration is known in advance. The numbers for a question must be scripted before the engine call
 * that draws it, prepare() for the first and continueAttempt() for later ones.
 */
#include "quiz/AttemptEngine.h"

#include "ScriptedRandom.h"
#include "TestItems.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace trainer {
namespace {

using namespace std::chrono_literals;

// One five-item topic and an engine whose every ended attempt is kept.
class AttemptLogTest : public ::testing::Test {
protected:
    AttemptLogTest()
    {
        state.topics = {makeTopic("Столицы", 5)};
        engine.setAttemptEnded([this](const AttemptLog& log) { logs.push_back(log); });
    }

    // ScriptedRandom itself fails on a draw too many; this catches draws that never came.
    void TearDown() override { EXPECT_EQ(random.remaining(), 0u) << "scripted numbers left undrawn"; }

    int wrongPosition() const { return engine.correctPos() == 0 ? 1 : 0; }

    SharedState state;
    ScriptedRandom random;
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year(2026) / 12 / 18} + 9h;
    // Declared after state, random and now, which it is built from and which must be constructed
    // first.
    AttemptEngine engine{state, random, [this] { return now; }};
    std::vector<AttemptLog> logs;
};

TEST_F(AttemptLogTest, FinishedAttemptIsToldOnceWithEveryQuestionAsAsked)
{
    state.mode = Mode::Control;
    const auto start = now;
    ASSERT_TRUE(engine.startAttempt(0).started);
    scriptQuestion(random, 5, 2, 1);
    engine.prepare();
    const std::string wrongText = engine.view().answers[static_cast<std::size_t>(wrongPosition())].text;
    engine.answer(wrongPosition());  // locks the question in control mode
    // With item 2 asked before and item 4 kept for last, no question comes twice, so no draw is
    // rejected, as scriptQuestion() presumes.
    for (int item : {0, 1, 3}) {
        scriptQuestion(random, 5, item, 0);
        engine.continueAttempt();
        ASSERT_TRUE(logs.empty()) << "told before the attempt ended";
        engine.answer(engine.correctPos());
    }
    // Time moves only here, so ended must be start + 4min and started must still be the time of
    // startAttempt().
    now += 4min;
    scriptQuestion(random, 5, 4, 3);
    engine.continueAttempt();
    ASSERT_EQ(engine.answer(engine.correctPos()), StepResult::Finished);

    ASSERT_EQ(logs.size(), 1u);
    const AttemptLog& log = logs.front();
    EXPECT_EQ(log.topic, "Столицы");
    EXPECT_EQ(log.modeName, "Контроль");
    EXPECT_EQ(log.started, start);
    EXPECT_EQ(log.ended, start + 4min);
    EXPECT_EQ(log.questions, 5u);
    EXPECT_EQ(log.errors, 1u);
    EXPECT_TRUE(log.finished);
    ASSERT_EQ(log.asked.size(), 5u);
    // The question's text as drawn, before the right answer is added to it.
    EXPECT_EQ(log.asked[0].question, "q2");
    EXPECT_EQ(log.asked[0].rightAnswer, "a2");
    EXPECT_EQ(log.asked[0].chosen, std::vector<std::string>{wrongText});
    EXPECT_FALSE(log.asked[0].firstRight);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(log.asked[i].firstRight) << i;
        EXPECT_EQ(log.asked[i].chosen, std::vector<std::string>{log.asked[i].rightAnswer}) << i;
    }
    EXPECT_EQ(log.asked[4].question, "q4");
}

TEST_F(AttemptLogTest, AbandonedAttemptIsToldWithWhatWasAskedAndASecondTryCounts)
{
    ASSERT_TRUE(engine.startAttempt(0).started);
    // Puts "a0" at position 2, so wrongPosition() gives 0 and the second try picks "a0".
    scriptQuestion(random, 5, 0, 2);
    engine.prepare();
    engine.answer(wrongPosition());
    engine.answer(engine.correctPos());  // training mode: the second try
    scriptQuestion(random, 5, 1, 0);
    engine.continueAttempt();  // asked, never answered
    now += 1min;
    engine.abandon();
    engine.abandon();  // no attempt runs: nothing more is told

    ASSERT_EQ(logs.size(), 1u);
    const AttemptLog& log = logs.front();
    EXPECT_FALSE(log.finished);
    EXPECT_EQ(log.modeName, "Обучение");
    // The unanswered second question counts as asked but not as an error.
    EXPECT_EQ(log.questions, 2u);
    EXPECT_EQ(log.errors, 1u);
    ASSERT_EQ(log.asked.size(), 2u);
    ASSERT_EQ(log.asked[0].chosen.size(), 2u);
    EXPECT_EQ(log.asked[0].chosen[1], "a0");
    EXPECT_FALSE(log.asked[0].firstRight);
    EXPECT_TRUE(log.asked[1].chosen.empty());
    EXPECT_FALSE(log.asked[1].firstRight);
    EXPECT_EQ(log.ended - log.started, 1min);

    // The next attempt starts a record of its own.
    ASSERT_TRUE(engine.startAttempt(0).started);
    scriptQuestion(random, 5, 3, 0);
    engine.prepare();
    engine.abandon();
    ASSERT_EQ(logs.size(), 2u);
    // A size of 1 shows that the two questions of the abandoned attempt are not carried over.
    ASSERT_EQ(logs[1].asked.size(), 1u);
    EXPECT_EQ(logs[1].asked[0].question, "q3");
}

}  // namespace
}  // namespace trainer
