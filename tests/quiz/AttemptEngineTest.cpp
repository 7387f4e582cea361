/*
 * Tests the engine that runs one attempt at a quiz topic, through the view it fills and the shared
 * state it writes. A test starts a topic, which reserves a result slot and copies the items, then
 * prepares the first question and alternates answers and continues until a step reports Finished
 * or the attempt is abandoned. In the fixture the random numbers are scripted, so a question's
 * draws must be queued before the call that shows it, and the clock is a variable that tests move
 * by hand. One last test plays 300 items with the real generator instead.
 */
#include "content/TaskFileReader.h"
#include "quiz/AttemptEngine.h"

#include "quiz/ClockSeededRandom.h"
#include "ScriptedRandom.h"
#include "TestItems.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <set>
#include <string>

namespace trainer {
namespace {

// Zero-based indexes into the topics the fixture's constructor sets; the two orders must match.
constexpr std::size_t kFiveItems = 0;   // topic "Столицы"
constexpr std::size_t kSevenItems = 1;  // topic "Реки"
constexpr std::size_t kFourItems = 2;   // topic "Мало"
constexpr std::size_t kNoItems = 3;     // topic "Пусто"

::testing::AssertionResult holdsResult(const trez& result, const std::string& topic, const std::string& mode,
                                       std::size_t errors, std::size_t total)
{
    // The start time and the quiz folder are not compared here; the test about them checks them
    // separately.
    if (result.topic == topic && result.modeName == mode && result.errors == errors && result.total == total)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the slot holds topic \"" << result.topic << "\", mode \""
                                         << result.modeName << "\", errors " << result.errors << ", total "
                                         << result.total;
}

::testing::AssertionResult isEmpty(const trez& result)
{
    // Empty means no topic, mode, errors or total. An abandoned attempt's slot counts as empty
    // although its start time and quiz folder are filled in.
    return holdsResult(result, "", "", 0, 0);
}

// A run of the program: shared state with four topics, a scripted generator
// and the engine. Every scripted number must be drawn by the end of a test.
class AttemptEngineTest : public ::testing::Test {
protected:
    AttemptEngineTest()
    {
        // Five items are the fewest a topic may have to be played, so the last two topics exist to
        // be refused.
        state.topics = {makeTopic("Столицы", 5), makeTopic("Реки", 7), makeTopic("Мало", 4),
                        makeTopic("Пусто", 0)};
    }

    void TearDown() override { EXPECT_EQ(random.remaining(), 0u) << "scripted numbers left undrawn"; }

    // Starts the five-item topic and shows its first question: item `item`
    // with the right answer at `position`.
    void startFiveItemTopic(int item = 0, int position = 0)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on.
        ASSERT_TRUE(engine.startAttempt(kFiveItems).started);
        // Queued before prepare, which is the call that draws the numbers; startAttempt draws
        // none.
        scriptQuestion(random, 5, item, position);
        ASSERT_EQ(engine.prepare(), StepResult::Continues);
    }

    // A visible answer position other than the right one.
    int wrongPosition() const
    {
        // Takes the lowest position that fits. A clicked wrong answer is hidden, so calling this
        // again after the click gives a new one: with the right answer at 0 it gives 1, then 2.
        for (int p = 0; p < kAnswerCount; ++p)
            if (p != engine.correctPos() && engine.view().answers[static_cast<std::size_t>(p)].visible)
                return p;
        ADD_FAILURE() << "no wrong answer left to click";
        // The engine ignores position -1, so a test that clicks it anyway changes nothing further.
        return -1;
    }

    StepResult answerRight() { return engine.answer(engine.correctPos()); }

    // Call this only when a next question will follow in a five-item topic; after the last
    // question nothing is drawn and the queued numbers would fail the teardown.
    StepResult continueTo(int item, int position)
    {
        scriptQuestion(random, 5, item, position);
        return engine.continueAttempt();
    }

    // Answers the question on screen right and the rest of the five-item
    // topic right too, drawing items `fromItem`..4 in turn.
    StepResult answerRestRight(int fromItem)
    {
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_EQ(answerRight(), StepResult::Continues);
        // The loop stops before item 4, whose answer must finish the attempt and not continue it.
        // With fromItem 1 the items 1, 2 and 3 are asked here and item 4 below, which makes five
        // questions with the one already on screen.
        for (int item = fromItem; item < 4; ++item) {
            EXPECT_EQ(continueTo(item, item % 4), StepResult::Continues);
            EXPECT_EQ(answerRight(), StepResult::Continues);
        }
        EXPECT_EQ(continueTo(4, 3), StepResult::Continues);
        return answerRight();
    }

    SharedState state;
    ScriptedRandom random;
    // What the engine's clock reads.
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year(2026) / 12 / 18};
    // Declared last because members are initialised in order and this one is built from state and
    // random. The lambda reads now at each call, so a test that moves the time or changes state
    // after construction is seen by the engine.
    AttemptEngine engine{state, random, [this] { return now; }};
};

TEST_F(AttemptEngineTest, StartReservesSlotCopiesItemsAndPrepareShowsTheFirstQuestion)
{
    // A leftover mark in the topic itself; the attempt's copy must come out with all marks
    // cleared.
    state.topics[kFiveItems].items()[1].used = true;

    const StartResult start = engine.startAttempt(kFiveItems);

    ASSERT_TRUE(start.started);
    EXPECT_EQ(start.refusal, "");
    EXPECT_TRUE(engine.running());
    EXPECT_EQ(state.resultCount, 1u);
    // Slots are numbered from 1 and index 0 is never an attempt's result, so the list is one
    // longer than resultCount.
    ASSERT_EQ(state.results.size(), 2u);
    EXPECT_TRUE(isEmpty(state.results[1]));
    EXPECT_EQ(engine.view().caption, "Столицы");
    EXPECT_EQ(state.itemCount, 5u);
    ASSERT_EQ(state.current.size(), 5u);
    for (const tvopros& item : state.current)
        EXPECT_FALSE(item.used) << item.question;
    // The button still offers the start here; prepare changes its caption.
    EXPECT_EQ(engine.view().continueCaption, "Начать");

    // The first number picks item 1 as the question, and the other four pick the items that lend
    // the wrong answers: 2, 3, 4 and 0.
    random.expect(5, {1, 2, 3, 4, 0});
    // The place of the right answer, drawn from 0 to 3.
    random.expect(4, {1});
    ASSERT_EQ(engine.prepare(), StepResult::Continues);

    const QuizView& view = engine.view();
    EXPECT_EQ(view.picture, FeedbackPicture::Start);
    EXPECT_EQ(view.continueCaption, "Продолжить");
    EXPECT_EQ(view.heading, "Задание № 1");
    EXPECT_TRUE(view.headingVisible);
    EXPECT_EQ(view.questionText, "q1");
    EXPECT_TRUE(view.questionVisible);
    EXPECT_EQ(view.errorDisplay, "0");
    EXPECT_TRUE(view.errorDisplayVisible);
    EXPECT_EQ(view.runningDisplay, "0");
    EXPECT_TRUE(view.answersEnabled);
    // The wrong answers keep the order they were drawn in, around a1 at position 1.
    const std::array<std::string, kAnswerCount> texts{"a2", "a1", "a3", "a4", "a0"};
    for (std::size_t j = 0; j < texts.size(); ++j) {
        EXPECT_EQ(view.answers[j].text, texts[j]);
        EXPECT_TRUE(view.answers[j].visible);
    }
    EXPECT_EQ(engine.questionNo(), 1);
    EXPECT_EQ(engine.correctPos(), 1);
    // The mark is set as soon as the question is shown, answered or not, so the item cannot be
    // drawn as a question again.
    EXPECT_TRUE(state.current[1].used);
}

// A topic read for the program, whose items are decoded when it is first
// played, counts them all towards the five and plays them in file order.
TEST_F(AttemptEngineTest, TopicReadForTheProgramIsPlayedInFileOrder)
{
    // The last question is written in Windows-1251 bytes and must arrive as UTF-8. Starting is
    // enough to check that, so no question is prepared and no random numbers are queued.
    state.topics = parseTaskFile("T\np.bmp\nq0-a0\nq1-a1\nq2-a2\nq3-a3\n\xE2\xEE\xEF\xF0\xEE\xF1-a4\n#\n",
                                 ReadDetail::TopicsOnly)
                       .topics;

    ASSERT_TRUE(engine.startAttempt(0).started);

    ASSERT_EQ(state.current.size(), 5u);
    EXPECT_EQ(state.current[3].question, "q3");
    EXPECT_EQ(state.current[4].question, "вопрос");
    EXPECT_EQ(state.current[4].answer, "a4");
}

TEST_F(AttemptEngineTest, RightAnswerIsAppendedToTheQuestionWithADashAndNoSpaces)
{
    // Replaces an item before the start, since the attempt works on the copy made at that moment.
    state.topics[kFiveItems].items()[2] = {"Столица Франции", "Париж", false};
    startFiveItemTopic(2, 3);

    EXPECT_EQ(engine.answer(3), StepResult::Continues);

    EXPECT_EQ(engine.view().questionText, "Столица Франции-Париж");
    EXPECT_EQ(engine.view().picture, FeedbackPicture::Right);
    EXPECT_FALSE(engine.view().answersEnabled);
    // The right answer leaves its place once it has been added to the question.
    EXPECT_FALSE(engine.view().answers[3].visible);
    EXPECT_EQ(engine.errorCount(), 0);
}

struct WrongAnswerCase {
    const char* name;
    Mode mode;
    // The number of wrong clicks made in a row on one question; lockedAfterLast tells whether the
    // last of them closes the question.
    int wrongAnswers;
    bool lockedAfterLast;
};

void PrintTo(const WrongAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class AttemptEngineWrongAnswers : public AttemptEngineTest,
                                  public ::testing::WithParamInterface<WrongAnswerCase> {};

TEST_P(AttemptEngineWrongAnswers, CountEveryWrongAnswerAndLockByMode)
{
    const WrongAnswerCase& c = GetParam();
    state.mode = c.mode;
    startFiveItemTopic();
    // Repeated wrong answers show the same picture, so only this number tells one showing from the
    // next.
    const unsigned serialBefore = engine.view().pictureSerial;

    std::set<int> clicked;
    for (int i = 1; i <= c.wrongAnswers; ++i) {
        const int position = wrongPosition();
        clicked.insert(position);
        EXPECT_EQ(engine.answer(position), StepResult::Continues);
        // In training with two wrong answers, the answers stay enabled after the first and are
        // locked after the second.
        EXPECT_EQ(engine.view().answersEnabled, i < c.wrongAnswers || !c.lockedAfterLast) << "after wrong answer " << i;
    }

    const QuizView& view = engine.view();
    EXPECT_EQ(engine.errorCount(), c.wrongAnswers);
    EXPECT_EQ(engine.wrongTries(), c.wrongAnswers);
    EXPECT_EQ(engine.totalErrors(), c.wrongAnswers);
    EXPECT_EQ(view.errorDisplay, std::to_string(c.wrongAnswers));
    EXPECT_EQ(view.runningDisplay, std::to_string(c.wrongAnswers));
    EXPECT_EQ(view.picture, FeedbackPicture::Wrong);
    EXPECT_EQ(view.pictureSerial, serialBefore + static_cast<unsigned>(c.wrongAnswers));
    // Just the clicked answers disappear; the right one stays in view even when the question is
    // locked.
    for (int p = 0; p < kAnswerCount; ++p)
        EXPECT_EQ(view.answers[static_cast<std::size_t>(p)].visible, clicked.count(p) == 0) << "answer " << p;

    // The right answer is taken only while the question is open.
    answerRight();
    // The view is a reference, so these checks see the state after the click on the right answer.
    // On a locked question that click must leave no trace.
    if (c.lockedAfterLast) {
        EXPECT_EQ(view.picture, FeedbackPicture::Wrong);
        EXPECT_EQ(view.questionText, "q0");
        EXPECT_TRUE(view.answers[static_cast<std::size_t>(engine.correctPos())].visible);
    } else {
        EXPECT_EQ(view.picture, FeedbackPicture::Right);
        EXPECT_EQ(view.questionText, "q0-a0");
        EXPECT_FALSE(view.answers[static_cast<std::size_t>(engine.correctPos())].visible);
        EXPECT_FALSE(view.answersEnabled);
    }
    // The right answer adds no error, whether it was taken or ignored.
    EXPECT_EQ(engine.errorCount(), c.wrongAnswers);
}

// Training allows a second try and locks after two wrong answers; control locks after the first.
INSTANTIATE_TEST_SUITE_P(Modes, AttemptEngineWrongAnswers,
                         ::testing::Values(WrongAnswerCase{"TrainingOneWrongThenRight", Mode::Training, 1, false},
                                           WrongAnswerCase{"TrainingTwoWrongLocks", Mode::Training, 2, true},
                                           WrongAnswerCase{"ControlOneWrongLocks", Mode::Control, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttemptEngineTest, ClicksOnHiddenOrMissingAnswersAreIgnored)
{
    startFiveItemTopic(0, 2);
    const int wrong = wrongPosition();
    engine.answer(wrong);

    // One position already hidden by the click above, and one on each side of the valid range 0 to
    // kAnswerCount - 1.
    for (int position : {wrong, -1, kAnswerCount})
        EXPECT_EQ(engine.answer(position), StepResult::Continues);

    EXPECT_EQ(engine.errorCount(), 1);
    EXPECT_EQ(engine.wrongTries(), 1);
    // Had the repeated click counted as a second wrong try, the question would now be locked.
    EXPECT_TRUE(engine.view().answersEnabled);
}

class AttemptEngineModes : public AttemptEngineTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(AttemptEngineModes, FiveRightAnswersFinishRightAfterTheFifth)
{
    state.mode = GetParam();
    startFiveItemTopic(0, 0);

    // The fifth right answer ends the attempt by itself, with no further Continue.
    EXPECT_EQ(answerRestRight(1), StepResult::Finished);

    EXPECT_FALSE(engine.running());
    EXPECT_EQ(engine.questionNo(), 5);
    ASSERT_EQ(state.resultCount, 1u);
    EXPECT_TRUE(holdsResult(state.results[1], "Столицы", modeName(GetParam()), 0, 5));
    // Nothing more happens once the attempt is over.
    EXPECT_EQ(engine.continueAttempt(), StepResult::Continues);
    // Continues is also what a call without effect returns, so it does not prove that an attempt
    // is running; ask running() for that.
    EXPECT_EQ(answerRight(), StepResult::Continues);
}

INSTANTIATE_TEST_SUITE_P(BothModes, AttemptEngineModes, ::testing::Values(Mode::Control, Mode::Training),
                         [](const auto& info) {
                             return std::string(info.param == Mode::Control ? "Control" : "Training");
                         });

TEST_F(AttemptEngineTest, ContinueSkipsTheOpenQuestionWithoutAnErrorAndNeverAsksItAgain)
{
    startFiveItemTopic(3, 1);
    // One wrong answer in training leaves the question open, so Continue below skips a question
    // that could still be answered.
    engine.answer(wrongPosition());
    ASSERT_EQ(engine.view().picture, FeedbackPicture::Wrong);
    const unsigned serial = engine.view().pictureSerial;

    // Draws for the next question are repeated until they hit an item not yet asked: 3 is rejected
    // twice, then 0 is taken.
    random.expect(5, {3, 3, 0});  // item 3 stays asked
    // Wrong answers may come from items already asked, so 3 is accepted here at the first draw.
    random.expect(5, {1, 2, 3, 4});
    random.expect(4, {0});
    EXPECT_EQ(engine.continueAttempt(), StepResult::Continues);

    const QuizView& view = engine.view();
    EXPECT_EQ(engine.questionNo(), 2);
    EXPECT_EQ(view.heading, "Задание № 2");
    EXPECT_EQ(view.questionText, "q0");
    // The tries belong to the question and start again at 0, while the attempt's error count keeps
    // the 1 from the wrong click; the skip itself adds nothing.
    EXPECT_EQ(engine.wrongTries(), 0);
    EXPECT_EQ(engine.errorCount(), 1);
    EXPECT_TRUE(view.answersEnabled);
    for (const AnswerView& answer : view.answers)
        EXPECT_TRUE(answer.visible);
    EXPECT_EQ(view.picture, FeedbackPicture::Wrong);
    // Continue shows no new picture: the last one stays and its number does not move.
    EXPECT_EQ(view.pictureSerial, serial);
}

struct LastQuestionCase {
    const char* name;
    Mode mode;
    int wrongAnswers;  // on the last question before Continue; 0 skips it
};

void PrintTo(const LastQuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

class AttemptEngineContinueAfterLast : public AttemptEngineTest,
                                       public ::testing::WithParamInterface<LastQuestionCase> {};

// Four questions are answered right and the fifth is left unanswered or locked, so that Continue,
// and not a right answer, has to end the attempt.
TEST_P(AttemptEngineContinueAfterLast, FinishesWithTheItemCountAsTotal)
{
    const LastQuestionCase& c = GetParam();
    state.mode = c.mode;
    // The topic is asked in the order 4, 0, 1, 2, 3, so the question reached below is the fifth
    // and last.
    startFiveItemTopic(4, 0);
    answerRight();
    for (int item = 0; item < 3; ++item) {
        continueTo(item, 2);
        answerRight();
    }
    continueTo(3, 1);
    for (int i = 0; i < c.wrongAnswers; ++i)
        engine.answer(wrongPosition());
    ASSERT_TRUE(engine.running());

    // No numbers are queued for this call, since with all items asked there is nothing left to
    // draw.
    EXPECT_EQ(engine.continueAttempt(), StepResult::Finished);

    EXPECT_FALSE(engine.running());
    const auto errors = static_cast<std::size_t>(c.wrongAnswers);
    // The total is 5 although only four questions were answered right.
    EXPECT_TRUE(holdsResult(state.results[1], "Столицы", modeName(c.mode), errors, 5));
}

INSTANTIATE_TEST_SUITE_P(Cases, AttemptEngineContinueAfterLast,
                         ::testing::Values(LastQuestionCase{"LastSkipped", Mode::Training, 0},
                                           LastQuestionCase{"LastLockedInTraining", Mode::Training, 2},
                                           LastQuestionCase{"LastLockedInControl", Mode::Control, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttemptEngineTest, SecondAttemptFillsSlotTwoKeepsSlotOneAndTheRunningCount)
{
    startFiveItemTopic(0, 0);
    // An error in the first attempt, so that the count kept across attempts differs from the new
    // attempt's own.
    engine.answer(wrongPosition());
    ASSERT_EQ(answerRestRight(1), StepResult::Finished);
    ASSERT_TRUE(holdsResult(state.results[1], "Столицы", "Обучение", 1, 5));

    state.mode = Mode::Control;
    // Works because each start copies the topic afresh, without the marks the first attempt set.
    startFiveItemTopic(0, 3);  // the same items are asked again

    const QuizView& view = engine.view();
    EXPECT_EQ(state.resultCount, 2u);
    EXPECT_EQ(view.errorDisplay, "0");
    // The running display carries the 1 over from the first attempt, while the error display
    // starts again at 0.
    EXPECT_EQ(view.runningDisplay, "1");
    EXPECT_EQ(view.heading, "Задание № 1");
    EXPECT_EQ(view.picture, FeedbackPicture::Start);
    EXPECT_TRUE(isEmpty(state.results[2]));

    engine.answer(wrongPosition());
    EXPECT_EQ(view.errorDisplay, "1");
    EXPECT_EQ(view.runningDisplay, "2");
    // In control mode the wrong click locked item 0, so Continue moves on to item 1. The call
    // below then answers 1, 2, 3 and 4, which completes the five questions.
    EXPECT_EQ(continueTo(1, 0), StepResult::Continues);
    EXPECT_EQ(answerRestRight(2), StepResult::Finished);

    ASSERT_EQ(state.results.size(), 3u);
    EXPECT_TRUE(holdsResult(state.results[1], "Столицы", "Обучение", 1, 5));
    EXPECT_TRUE(holdsResult(state.results[2], "Столицы", "Контроль", 1, 5));
    // One error from each attempt, although each slot holds only its own.
    EXPECT_EQ(engine.totalErrors(), 2);
}

// A second start that comes before the first attempt is prepared, or in
// its middle, is dropped: no slot, no new caption or items, the attempt
// asks its own questions to its end; once it is over a start works again.
TEST_F(AttemptEngineTest, StartWhileAnAttemptRunsIsDroppedUntilItEnds)
{
    ASSERT_TRUE(engine.startAttempt(kFiveItems).started);
    // The first start already counts as running before prepare has shown anything.
    EXPECT_EQ(engine.startAttempt(kSevenItems).started, false);
    scriptQuestion(random, 5, 0, 0);
    ASSERT_EQ(engine.prepare(), StepResult::Continues);
    const StartResult again = engine.startAttempt(kFiveItems);

    EXPECT_FALSE(again.started);
    // An empty reason tells a dropped start from a refused one, which carries a message.
    EXPECT_EQ(again.refusal, "");
    EXPECT_EQ(state.resultCount, 1u);
    EXPECT_EQ(state.itemCount, 5u);
    EXPECT_EQ(engine.view().caption, "Столицы");
    EXPECT_EQ(engine.questionNo(), 1);
    ASSERT_EQ(answerRestRight(1), StepResult::Finished);
    EXPECT_TRUE(holdsResult(state.results[1], "Столицы", "Обучение", 0, 5));

    ASSERT_TRUE(engine.startAttempt(kSevenItems).started);
    engine.abandon();
    EXPECT_TRUE(engine.startAttempt(kFiveItems).started);
    // Three starts were accepted and two dropped; the dropped ones took no slots, and the
    // abandoned one kept its own.
    EXPECT_EQ(state.resultCount, 3u);
}

TEST_F(AttemptEngineTest, AbandonedAttemptLeavesItsSlotEmpty)
{
    startFiveItemTopic(2, 2);
    // This error must stay out of the slot but still count in the running total checked below.
    engine.answer(wrongPosition());
    engine.abandon();

    EXPECT_FALSE(engine.running());
    // After abandon these calls do nothing, and no random numbers are queued for them.
    EXPECT_EQ(engine.prepare(), StepResult::Continues);
    EXPECT_EQ(engine.continueAttempt(), StepResult::Continues);
    EXPECT_EQ(answerRight(), StepResult::Continues);
    EXPECT_EQ(engine.errorCount(), 1);

    ASSERT_TRUE(engine.startAttempt(kSevenItems).started);
    EXPECT_EQ(engine.view().caption, "Реки");
    scriptQuestion(random, 7, 6, 0);
    engine.prepare();
    // The 1 comes from the abandoned attempt.
    EXPECT_EQ(engine.view().runningDisplay, "1");
    // Item 6 is on screen first. Each pass answers the current question and brings up the next
    // item from 0 to 5, so after six passes the seventh question is open and its right answer
    // finishes the attempt.
    for (int item = 0; item < 6; ++item) {
        answerRight();
        scriptQuestion(random, 7, item, 1);
        engine.continueAttempt();
    }
    ASSERT_EQ(answerRight(), StepResult::Finished);

    ASSERT_EQ(state.resultCount, 2u);
    // Results are written only when an attempt finishes, so the slot reserved at the start stays
    // blank.
    EXPECT_TRUE(isEmpty(state.results[1]));
    EXPECT_TRUE(holdsResult(state.results[2], "Реки", "Обучение", 0, 7));
}

TEST_F(AttemptEngineTest, EverySlotKnowsWhenAndInWhichQuizItsAttemptStarted)
{
    using namespace std::chrono_literals;
    const auto firstStart = now + 9h;
    now = firstStart;
    state.quizFolder = "география";
    startFiveItemTopic(2, 2);
    EXPECT_EQ(state.results[1].started, firstStart);
    EXPECT_EQ(state.results[1].quizFolder, "география");
    // The time an attempt ends is not its start.
    now += 5min;
    // The clock has moved on since the start; the slot must keep the earlier time.
    engine.abandon();

    // Another quiz opened meanwhile.
    state.quizFolder = "химия";
    startFiveItemTopic(0, 0);
    now += 3min;
    ASSERT_EQ(answerRestRight(1), StepResult::Finished);

    // The abandoned slot has no result but still tells when and in which quiz it began, and
    // opening another quiz does not change it.
    ASSERT_TRUE(isEmpty(state.results[1]));
    EXPECT_EQ(state.results[1].started, firstStart);
    EXPECT_EQ(state.results[1].quizFolder, "география");
    ASSERT_TRUE(holdsResult(state.results[2], "Столицы", "Обучение", 0, 5));
    // The second attempt began when the clock stood five minutes later; the three minutes it
    // lasted are not counted.
    EXPECT_EQ(state.results[2].started, firstStart + 5min);
    EXPECT_EQ(state.results[2].quizFolder, "химия");
}

TEST_F(AttemptEngineTest, OperationsWithoutAnAttemptChangeNothing)
{
    EXPECT_EQ(engine.prepare(), StepResult::Continues);
    EXPECT_EQ(engine.continueAttempt(), StepResult::Continues);
    EXPECT_EQ(engine.answer(0), StepResult::Continues);

    EXPECT_EQ(state.resultCount, 0u);
    // Question numbers start at 1, so 0 means that none has been shown.
    EXPECT_EQ(engine.questionNo(), 0);
    // The view is still the quiz window's first look: no picture, and
    // nothing but the start button shown.
    const QuizView& view = engine.view();
    EXPECT_EQ(view.continueCaption, "Начать");
    EXPECT_EQ(view.caption, "Form2");
    EXPECT_EQ(view.picture, FeedbackPicture::None);
    EXPECT_FALSE(view.headingVisible);
    EXPECT_FALSE(view.questionVisible);
    EXPECT_FALSE(view.errorDisplayVisible);
    for (const AnswerView& answer : view.answers)
        EXPECT_FALSE(answer.visible);
    // Enabled but hidden: the two are separate, and before a question is shown only visibility
    // keeps the answers away.
    EXPECT_TRUE(view.answersEnabled);
}

struct RefusalCase {
    const char* name;
    std::size_t topic;
    // The exact message expected in StartResult::refusal.
    const char* reason;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class AttemptEngineRefusal : public AttemptEngineTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AttemptEngineRefusal, RefusesBeforeAnythingChanges)
{
    // A finished attempt first, so that there are results, items and a caption that a refused
    // start could spoil.
    startFiveItemTopic(0, 0);
    ASSERT_EQ(answerRestRight(1), StepResult::Finished);
    const tmas currentBefore = state.current;

    const StartResult start = engine.startAttempt(GetParam().topic);

    EXPECT_FALSE(start.started);
    EXPECT_EQ(start.refusal, GetParam().reason);
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(state.resultCount, 1u);
    EXPECT_EQ(state.results.size(), 2u);
    EXPECT_TRUE(holdsResult(state.results[1], "Столицы", "Обучение", 0, 5));
    EXPECT_EQ(state.itemCount, 5u);
    ASSERT_EQ(state.current.size(), currentBefore.size());
    for (std::size_t i = 0; i < currentBefore.size(); ++i) {
        EXPECT_EQ(state.current[i].question, currentBefore[i].question);
        // The finished attempt left its items marked as asked, so a start that copied or cleared
        // items before refusing would show here.
        EXPECT_EQ(state.current[i].used, currentBefore[i].used);
    }
    EXPECT_EQ(engine.view().caption, "Столицы");
    // The window is not to be shown; if it were, nothing would be drawn.
    EXPECT_EQ(engine.prepare(), StepResult::Continues);
}

INSTANTIATE_TEST_SUITE_P(
    Topics, AttemptEngineRefusal,
    ::testing::Values(
        RefusalCase{"FourItems", kFourItems, "В теме «Мало» меньше пяти вопросов, а нужно не меньше пяти."},
        RefusalCase{"NoItems", kNoItems, "В теме «Пусто» меньше пяти вопросов, а нужно не меньше пяти."},
        RefusalCase{"NoSuchTopic", 4, "Нет темы с номером 5."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttemptEngineTest, AttemptNumber256GetsSlot256)
{
    // Abandoned attempts keep their slots, so this quickly fills 1 to 255. The next one needs 256,
    // which a one-byte counter would turn into 0.
    for (int attempt = 1; attempt <= 255; ++attempt) {
        ASSERT_TRUE(engine.startAttempt(kFiveItems).started);
        engine.abandon();
    }

    startFiveItemTopic(0, 0);
    ASSERT_EQ(answerRestRight(1), StepResult::Finished);

    EXPECT_EQ(state.resultCount, 256u);
    // Slots 1 to 256 and the unused index 0.
    ASSERT_EQ(state.results.size(), 257u);
    EXPECT_TRUE(holdsResult(state.results[256], "Столицы", "Обучение", 0, 5));
    EXPECT_TRUE(isEmpty(state.results[255]));
    EXPECT_TRUE(isEmpty(state.results[1]));
}

// A whole attempt with the real generator: the attempt ends, no item is
// asked twice, and counts above 255 stay whole.
TEST(AttemptEngineWithClockSeededRandom, LargeTopicAsksEveryItemOnceAndCountsWithoutWrapping)
{
    constexpr int kItems = 300;
    SharedState state;
    state.topics = {makeTopic("Большая", kItems)};
    ClockSeededRandom random(42);
    // Without a third argument the engine uses its default clock; no start time is checked here.
    AttemptEngine engine(state, random);

    ASSERT_TRUE(engine.startAttempt(0).started);
    EXPECT_EQ(state.itemCount, static_cast<std::size_t>(kItems));
    std::set<std::string> asked;
    StepResult step = engine.prepare();
    int questions = 0;
    // The bound on questions ends the loop even if Finished never comes, and the ASSERT below then
    // reports it.
    while (step == StepResult::Continues && questions <= kItems) {
        ++questions;
        asked.insert(engine.view().questionText);
        // Clicks wrong answers until the question locks, which in the default training mode
        // happens after two. With the right answer at 0 the clicks go to 1 and 2.
        for (int p = 0; engine.view().answersEnabled && p < kAnswerCount; ++p)
            if (p != engine.correctPos())
                engine.answer(p);
        step = engine.continueAttempt();
    }

    ASSERT_EQ(step, StepResult::Finished);
    EXPECT_EQ(questions, kItems);
    // Each question text is different, so 300 texts from 300 questions mean that no item was
    // repeated.
    EXPECT_EQ(asked.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(engine.view().heading, "Задание № 300");
    // Two errors on each of 300 questions make 600, and both the errors and the total are beyond
    // what one byte holds.
    EXPECT_TRUE(holdsResult(state.results[1], "Большая", "Обучение", 2 * kItems, kItems));
    EXPECT_EQ(engine.view().runningDisplay, "600");
}

}  // namespace
}  // namespace trainer
