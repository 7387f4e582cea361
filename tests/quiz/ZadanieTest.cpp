/*
 * Checks how Zadanie() draws a question with five answers from a topic's items, and when canDraw()
 * says that such a drawing is possible. Scripted numbers pin the exact order of draws: the
 * question, four wrong answers, then the position of the right one. Seeded random numbers then
 * check what must hold over many drawings. Zadanie() marks the asked item as used in the list it
 * is given, so tests that draw repeatedly depend on whether they keep that list or build a new
 * one.
 */
#include "quiz/Zadanie.h"

#include "quiz/ClockSeededRandom.h"
#include "ScriptedRandom.h"
#include "TestItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <string>

namespace trainer {
namespace {

using Answers = std::array<std::string, kAnswerCount>;

TEST(ZadanieTest, DrawsQuestionThenWrongAnswersThenPositionThrowingAwayRejectedDraws)
{
    tmas items = makeItems(7);
    items[2].used = true;
    items[5].used = true;

    ScriptedRandom random;
    random.expect(7, {2, 5, 4});           // 2 and 5 were asked before: drawn again
    random.expect(7, {4, 0, 0, 6, 2, 1});  // 4 is the question, 0 is taken already; 2 may be a wrong answer
    random.expect(4, {2});

    // The accepted items 4, 0, 6, 2, 1 give the row a4 a0 a6 a2 a1; swapping the first entry with
    // the one at position 2 gives a6 a0 a4 a2 a1.
    const DrawnQuestion drawn = Zadanie(items, random);

    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(drawn.correctPos, 2);
    EXPECT_EQ(drawn.question, "q4");
    EXPECT_EQ(drawn.answers, (Answers{"a6", "a0", "a4", "a2", "a1"}));
    // Only item 4 is newly marked. Items 0, 6 and 1 served as wrong answers and can still be
    // asked.
    const std::array<bool, 7> usedAfter{false, false, true, false, true, true, false};
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].used, usedAfter[i]) << "item " << i;
}

struct PositionCase {
    int position;
    Answers answers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PositionCase.
void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << "right answer at " << c.position;
}

class ZadanieRightAnswerPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ZadanieRightAnswerPosition, SwapsTheQuestionsAnswerWithTheOneAtTheDrawnPosition)
{
    tmas items = makeItems(5);
    ScriptedRandom random;
    // Item 1 is the question, so the row before the swap is a1 a2 a3 a4 a0. The position is drawn
    // below 4, which leaves a0 last in each case.
    random.expect(5, {1, 2, 3, 4, 0});
    random.expect(4, {GetParam().position});

    const DrawnQuestion drawn = Zadanie(items, random);

    EXPECT_EQ(drawn.correctPos, GetParam().position);
    EXPECT_EQ(drawn.question, "q1");
    EXPECT_EQ(drawn.answers, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(Positions, ZadanieRightAnswerPosition,
                         ::testing::Values(PositionCase{0, {"a1", "a2", "a3", "a4", "a0"}},
                                           PositionCase{1, {"a2", "a1", "a3", "a4", "a0"}},
                                           PositionCase{2, {"a3", "a2", "a1", "a4", "a0"}},
                                           PositionCase{3, {"a4", "a2", "a3", "a1", "a0"}}),
                         [](const auto& info) { return "RightAt" + std::to_string(info.param.position); });

TEST(ZadanieTest, ItemsWithTheSameAnswerTextAreDifferentItems)
{
    tmas items = makeItems(5);
    // Items 0 and 3 now share a text. Were item 3 rejected for its text, the fourth wrong answer
    // would need one more draw below 5 and meet the position's entry, whose bound is 4.
    items[3].answer = "a0";
    ScriptedRandom random;
    random.expect(5, {0, 3, 1, 2, 4});
    random.expect(4, {0});

    const DrawnQuestion drawn = Zadanie(items, random);

    EXPECT_EQ(drawn.answers, (Answers{"a0", "a0", "a1", "a2", "a4"}));
}

struct CanDrawCase {
    const char* name;
    int itemCount;
    int usedCount;  // the first this many items are marked used
    bool drawable;
};

void PrintTo(const CanDrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZadanieCanDraw : public ::testing::TestWithParam<CanDrawCase> {};

// Zadanie() redraws until it has an unused question and four other items, so without these it
// would have no draw to accept.
TEST_P(ZadanieCanDraw, NeedsFiveItemsAndOneNotYetAsked)
{
    tmas items = makeItems(GetParam().itemCount);
    for (int i = 0; i < GetParam().usedCount; ++i)
        items[static_cast<std::size_t>(i)].used = true;
    EXPECT_EQ(canDraw(items), GetParam().drawable);
}

// LastOneLeft is drawable because used items may still be wrong answers; AllOfSixAsked shows that
// enough items do not help when none is unused.
INSTANTIATE_TEST_SUITE_P(Cases, ZadanieCanDraw,
                         ::testing::Values(CanDrawCase{"NoItems", 0, 0, false},
                                           CanDrawCase{"FourItems", 4, 0, false},
                                           CanDrawCase{"FiveFresh", 5, 0, true},
                                           CanDrawCase{"LastOneLeft", 5, 4, true},
                                           CanDrawCase{"AllAsked", 5, 5, false},
                                           CanDrawCase{"AllOfSixAsked", 6, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZadanieWithClockSeededRandom, AsksEveryItemOnceWithFiveDifferentAnswers)
{
    ClockSeededRandom random(20261215);
    tmas items = makeItems(9);
    std::set<std::string> asked;

    // The list is kept between rounds, so used marks pile up and the last round has a single item
    // left to ask.
    for (int round = 0; round < 9; ++round) {
        const DrawnQuestion drawn = Zadanie(items, random);
        asked.insert(drawn.question);
        const std::set<std::string> distinct(drawn.answers.begin(), drawn.answers.end());
        EXPECT_EQ(distinct.size(), 5u) << "round " << round;
        // Item texts are paired by number, so "q4" must have "a4" at correctPos.
        EXPECT_EQ(drawn.answers[static_cast<std::size_t>(drawn.correctPos)], "a" + drawn.question.substr(1));
    }

    EXPECT_EQ(asked.size(), 9u);
    EXPECT_FALSE(canDraw(items));
}

TEST(ZadanieWithClockSeededRandom, RightAnswerStandsAtPositionsZeroToThreeEquallyOftenNeverAtFour)
{
    constexpr int kDrawings = 40000;
    ClockSeededRandom random(7);
    const std::set<std::string> allAnswers{"a0", "a1", "a2", "a3", "a4"};
    std::array<int, kAnswerCount> rightAt{};

    for (int i = 0; i < kDrawings; ++i) {
        // Built anew for each drawing: a kept list of five items would have no question left after
        // five drawings.
        tmas items = makeItems(5);
        const DrawnQuestion drawn = Zadanie(items, random);
        const std::string rightAnswer = "a" + drawn.question.substr(1);
        // The position is found from the texts and then compared with correctPos, so the count
        // does not rest on correctPos alone.
        const auto found = std::find(drawn.answers.begin(), drawn.answers.end(), rightAnswer);
        ASSERT_NE(found, drawn.answers.end());
        const auto position = found - drawn.answers.begin();
        ASSERT_EQ(position, drawn.correctPos);
        ++rightAt[static_cast<std::size_t>(position)];
        // With five items the wrong answers are always the other four.
        ASSERT_EQ(std::set<std::string>(drawn.answers.begin(), drawn.answers.end()), allAnswers);
    }

    // 10000 expected at each of 0..3; one standard deviation is about 87.
    for (int position = 0; position < 4; ++position) {
        // The margin of 600 is almost seven standard deviations, wide enough that an even spread
        // practically never fails, while a clear bias does.
        EXPECT_GT(rightAt[static_cast<std::size_t>(position)], 9400) << "position " << position;
        EXPECT_LT(rightAt[static_cast<std::size_t>(position)], 10600) << "position " << position;
    }
    EXPECT_EQ(rightAt[4], 0);
}

}  // namespace
}  // namespace trainer
