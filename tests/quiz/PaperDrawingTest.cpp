#include "quiz/PaperTest.h"

#include "ScriptedRandom.h"
#include "TestItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace trainer {
namespace {

// Checks one question drawn for paper against its topic: the right answer
// once and at correctPos (never the fifth), four other answers of the
// topic, five different texts none of them blank.
void expectSoundQuestion(const tmas& items, const PaperQuestion& question)
{
    const DrawnQuestion& drawn = question.drawn;
    ASSERT_LT(question.item, items.size());
    EXPECT_EQ(drawn.question, items[question.item].question);
    ASSERT_GE(drawn.correctPos, 0);
    ASSERT_LT(drawn.correctPos, kAnswerCount - 1);
    const std::string& right = items[question.item].answer;
    EXPECT_EQ(drawn.answers[static_cast<std::size_t>(drawn.correctPos)], right);
    EXPECT_EQ(std::count(drawn.answers.begin(), drawn.answers.end(), right), 1);
    const std::set<std::string> texts(drawn.answers.begin(), drawn.answers.end());
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kAnswerCount)) << drawn.question;
    for (const std::string& answer : drawn.answers) {
        EXPECT_FALSE(answer.empty());
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const tvopros& item) { return item.answer == answer; }))
            << answer << " is no answer of the topic";
    }
}

// A topic where answers repeat: "a0" stands three times, "a1" twice.
tzadanie repeatingTopic()
{
    tmas items = makeItems(9);
    items[3].answer = "a0";
    items[4].answer = "a0";
    items[5].answer = "a1";
    return {"repeats", "", items};
}

TEST(PaperDrawingTest, EveryQuestionOfEveryVariantHasFiveDifferentAnswersWithTheRightOneNeverFifth)
{
    const std::vector<tzadanie> topics{makeTopic("one", 5), repeatingTopic(), makeTopic("big", 40)};
    const std::vector<PaperTopicChoice> choices{{0, 5}, {1, 9}, {2, 12}};
    for (const std::uint64_t seed : paperVariantSeeds(1000, 30)) {
        const PaperVariant variant = drawPaperVariant(topics, choices, seed);
        EXPECT_EQ(variant.seed, seed);
        ASSERT_EQ(variant.questions.size(), 5u + 9u + 12u);
        std::set<std::pair<std::size_t, std::size_t>> asked;
        for (const PaperQuestion& question : variant.questions) {
            expectSoundQuestion(topics[question.topic].items(), question);
            EXPECT_TRUE(asked.insert({question.topic, question.item}).second) << "asked twice: " << question.item;
        }
        // The topics follow one another in the order chosen.
        EXPECT_TRUE(std::is_sorted(variant.questions.begin(), variant.questions.end(),
                                   [](const PaperQuestion& a, const PaperQuestion& b) { return a.topic < b.topic; }));
    }
}

TEST(PaperDrawingTest, TheSameSeedGivesTheSameVariantAndOtherSeedsOtherOrders)
{
    const std::vector<tzadanie> topics{makeTopic("big", 30)};
    const std::vector<PaperTopicChoice> choices{{0, 30}};
    const auto items = [&](std::uint64_t seed) {
        std::vector<std::pair<std::size_t, std::array<std::string, kAnswerCount>>> drawn;
        for (const PaperQuestion& question : drawPaperVariant(topics, choices, seed).questions)
            drawn.emplace_back(question.item, question.drawn.answers);
        return drawn;
    };
    EXPECT_EQ(items(7), items(7));
    EXPECT_NE(items(7), items(8));
}

TEST(PaperDrawingTest, ItemsThatCannotHaveFiveDifferentAnswersStayOffPaper)
{
    struct Case {
        const char* what;
        tmas items;
        std::vector<std::size_t> onPaper;
    };
    tmas fewTexts = makeItems(6);
    fewTexts[0].answer = fewTexts[1].answer = fewTexts[2].answer = "same";  // four texts in all
    tmas fiveTexts = makeItems(7);
    fiveTexts[0].answer = fiveTexts[1].answer = fiveTexts[2].answer = "same";
    tmas blank = makeItems(6);
    blank[2].answer = "  ";
    tmas tooFew = makeItems(4);
    const std::vector<Case> cases{
        {"all different", makeItems(5), {0, 1, 2, 3, 4}},
        {"six items with four texts", fewTexts, {}},
        {"seven items with five texts", fiveTexts, {0, 1, 2, 3, 4, 5, 6}},
        // A blank answer is neither asked nor offered; five texts are left.
        {"a blank answer", blank, {0, 1, 3, 4, 5}},
        {"fewer than five items", tooFew, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemsOnPaper(c.items), c.onPaper) << c.what;

    // Asking for more questions than are on paper asks those there are.
    const std::vector<tzadanie> topics{{"t", "", blank}, {"u", "", fewTexts}};
    EXPECT_EQ(drawPaperVariant(topics, {{0, 6}, {1, 6}}, 1).questions.size(), 5u);
}

TEST(PaperDrawingTest, WrongAnswerDrawsHittingTheRightTextOrATakenTextAreThrownAway)
{
    tmas items = makeItems(8);
    items[5].answer = "a2";  // the right answer's text
    items[6].answer = "a7";
    ScriptedRandom random;
    // 2 is the question; 5 reads as it, 2 is itself, 7 then 6 reads as 7.
    random.expect(8, {5, 2, 7, 6, 0, 1, 3});
    random.expect(4, {3});
    const DrawnQuestion drawn = drawAnswers(items, 2, WrongAnswers::OtherTexts, random);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(drawn.correctPos, 3);
    EXPECT_EQ(drawn.answers, (std::array<std::string, kAnswerCount>{"a1", "a7", "a0", "a2", "a3"}));
}

}  // namespace
}  // namespace trainer
