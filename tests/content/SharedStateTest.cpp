/*
 * Checks the state that holds topics, the items in play, the mode and the results. Results follow
 * a fixed sequence: reserveResultSlot() adds an empty slot and returns its number, then
 * writeResult() fills it. Numbers start at 1, so results holds one entry more than resultCount
 * once a slot is reserved.
 */
#include "content/SharedState.h"

#include <gtest/gtest.h>

namespace trainer {
namespace {

TEST(SharedState, startsWithNoResultsInTrainingMode)
{
    SharedState state;
    // Results, count and mode are first moved off their starting values, so that reset() has
    // something to undo.
    state.results.resize(3);
    state.resultCount = 2;
    state.mode = Mode::Control;
    state.reset();
    EXPECT_EQ(state.resultCount, 0u);
    EXPECT_TRUE(state.results.empty());
    EXPECT_EQ(state.mode, Mode::Training);
}

TEST(SharedState, reservedSlotsAreNumberedFromOneAndKeepEarlierResults)
{
    SharedState state;
    EXPECT_EQ(state.reserveResultSlot(), 1u);
    // No slot number is passed: the result lands in the slot reserved last, here 1.
    state.writeResult({"Первая", kModeNameTraining, 2, 5, {}, {}});
    EXPECT_EQ(state.reserveResultSlot(), 2u);
    ASSERT_EQ(state.results.size(), 3u);
    EXPECT_EQ(state.results[1].topic, "Первая");
    EXPECT_EQ(state.results[1].errors, 2u);
    EXPECT_EQ(state.results[2].topic, "");
    EXPECT_EQ(state.results[2].modeName, "");
    EXPECT_EQ(state.results[2].total, 0u);
}

TEST(SharedState, slotsGoPastTwoHundredFiftyFive)
{
    SharedState state;
    // 256 is one more than an 8-bit counter can hold; such a counter would be back at 0.
    for (int i = 0; i < 256; ++i)
        state.reserveResultSlot();
    EXPECT_EQ(state.resultCount, 256u);
    EXPECT_EQ(state.results.size(), 257u);
}

TEST(SharedState, loadCurrentCopiesItemsWithUsedCleared)
{
    SharedState state;
    state.topics.push_back({"T", "t.bmp", {{"q1", "a1", true}, {"q2", "a2", false}}});
    // An item left from before, to show that loading replaces the list and does not add to it.
    state.current = {{"old", "old", true}};
    state.loadCurrent(0);
    ASSERT_EQ(state.itemCount, 2u);
    EXPECT_EQ(state.current[0].question, "q1");
    EXPECT_FALSE(state.current[0].used);
    EXPECT_TRUE(state.topics[0].items()[0].used);  // the topic itself is untouched
}

TEST(SharedState, modeNames)
{
    EXPECT_EQ(modeName(Mode::Control), "Контроль");
    EXPECT_EQ(modeName(Mode::Training), "Обучение");
}

}  // namespace
}  // namespace trainer
