/*
 * Checks how attempts are gathered and summed up for a class. Records go in through add(), which
 * tells them apart by id, and every view is then computed from the same collection: rows per pupil
 * and topic, the attempts of one pupil, the filters and the most missed questions. The samples
 * differ only in the fields a test sets.
 */
#include "classroom/ClassResults.h"

#include "SampleAttempt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace trainer {
namespace {

using testing::sampleAttempt;

TEST(ClassResults, AnAttemptDeliveredTwiceCountsOnce)
{
    ClassResults results;
    // The result counts the records that were new: "a" repeats within this call, and "b" comes
    // again in the next one.
    EXPECT_EQ(results.add({sampleAttempt("a"), sampleAttempt("b"), sampleAttempt("a")}), 2u);
    EXPECT_EQ(results.add({sampleAttempt("b"), sampleAttempt("c")}), 1u);
    EXPECT_EQ(results.size(), 3u);
    const std::vector<PupilTopicRow> rows = results.rows({});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().attempts, 3u);
}

TEST(ClassResults, RowsHoldTheLastAndTheBestFinishedResultOfEachPupilAndTopic)
{
    ClassResults results;
    // Has no errors and the latest start, so it would be the best result if unfinished attempts
    // were allowed to compete.
    AttemptRecord abandoned = sampleAttempt("4", "Иванов Иван", 30, 0);
    abandoned.attempt.finished = false;
    AttemptRecord otherTopic = sampleAttempt("5", "Иванов Иван", 5, 2);
    otherTopic.attempt.topic = "Реки";
    AttemptRecord otherClass = sampleAttempt("6", "Иванов Иван", 5, 4);
    otherClass.className = "8А";
    results.add({sampleAttempt("1", "Иванов Иван", 0, 3), sampleAttempt("2", "Иванов Иван", 10, 1),
                 sampleAttempt("3", "Иванов Иван", 20, 2), abandoned, otherTopic, otherClass,
                 sampleAttempt("7", "Петрова Анна", 0, 0)});

    const std::vector<PupilTopicRow> rows = results.rows({});
    ASSERT_EQ(rows.size(), 4u);
    // By class, then pupil, then topic.
    const PupilTopicRow& ivan = rows[0];
    EXPECT_EQ(ivan.pupil, "Иванов Иван");
    EXPECT_EQ(ivan.topic, "Реки");
    EXPECT_EQ(rows[1].topic, "Столицы");
    EXPECT_EQ(rows[2].pupil, "Петрова Анна");
    EXPECT_EQ(rows[3].className, "8А");

    const PupilTopicRow& capitals = rows[1];
    // Attempts 1 to 4. The last is chosen by start time and may be unfinished; the best is the
    // finished one with the fewest errors, here 1 against 3 and 2.
    EXPECT_EQ(capitals.attempts, 4u);
    ASSERT_TRUE(capitals.last && capitals.best);
    EXPECT_EQ(capitals.last->id, "4");
    EXPECT_EQ(resultText(*capitals.last), "0 из 5 (прервана)");
    EXPECT_EQ(capitals.best->id, "2");
    EXPECT_EQ(resultText(*capitals.best), "1 из 5");

    // Covers both topics of the pupil but not the namesake in 8А, newest first: attempt 4 started
    // at minute 30, attempt 1 at minute 0.
    const std::vector<const AttemptRecord*> attempts = results.attemptsOf("Иванов Иван", "7Б", {});
    ASSERT_EQ(attempts.size(), 5u);
    EXPECT_EQ(attempts.front()->id, "4");
    EXPECT_EQ(attempts.back()->id, "1");
}

TEST(ClassResults, FiltersByQuizClassAndLocalDay)
{
    using namespace std::chrono;
    ClassResults results;
    AttemptRecord yesterday = sampleAttempt("y", "Петрова Анна");
    // Only the start is moved, and the start decides the day an attempt belongs to.
    yesterday.attempt.started -= 24h;
    AttemptRecord chemistry = sampleAttempt("c");
    chemistry.quiz = "химия";
    AttemptRecord eighth = sampleAttempt("e");
    eighth.className = "8А";
    results.add({sampleAttempt("t"), yesterday, chemistry, eighth});

    // Taken from the sample itself, because the local date of a moment depends on the time zone of
    // the machine.
    const year_month_day day = localDay(sampleAttempt("t").attempt.started);
    EXPECT_EQ(results.days().size(), 2u);
    EXPECT_EQ(results.quizzes(), (std::set<std::string>{"география", "химия"}));
    EXPECT_EQ(results.classes(), (std::set<std::string>{"7Б", "8А"}));

    // The filter fields are quiz, class and day, and an empty one lets everything through. Each
    // single filter drops exactly one of the four attempts; all three together leave only "t".
    const struct {
        AttemptFilter filter;
        std::size_t attempts;
    } cases[] = {
        {{}, 4},
        {{std::string("география"), std::nullopt, std::nullopt}, 3},
        {{std::nullopt, std::string("7Б"), std::nullopt}, 3},
        {{std::nullopt, std::nullopt, day}, 3},
        {{std::string("география"), std::string("7Б"), day}, 1},
        {{std::string("физика"), std::nullopt, std::nullopt}, 0},
    };
    for (const auto& c : cases) {
        // Rows group attempts, so their counts are added up instead of counting the rows.
        std::size_t attempts = 0;
        for (const PupilTopicRow& row : results.rows(c.filter))
            attempts += row.attempts;
        EXPECT_EQ(attempts, c.attempts);
    }
}

TEST(ClassResults, MostMissedQuestionsOfATopicComeFirst)
{
    ClassResults results;
    AttemptRecord second = sampleAttempt("2", "Петрова Анна");
    // Here Италия is missed although the right answer was chosen in the end, since only the first
    // choice counts. Испания has no choice at all.
    second.attempt.asked = {{"Франция", "Париж", {"Рим"}, false}, {"Италия", "Рим", {"Мадрид", "Рим"}, false},
                            {"Испания", "Мадрид", {}, false}};
    AttemptRecord otherTopic = sampleAttempt("3");
    otherTopic.attempt.topic = "Реки";
    otherTopic.attempt.asked = {{"Италия", "Рим", {"Париж"}, false}};
    results.add({sampleAttempt("1"), second, otherTopic});

    const std::vector<MissedQuestion> missed = results.mostMissed("география", "Столицы", {});
    // Франция was missed in both attempts, Италия in one of two. Испания was asked but not
    // answered and is left out, and the miss of Италия under "Реки" does not count here.
    ASSERT_EQ(missed.size(), 2u);
    EXPECT_EQ(missed[0].question, "Франция");
    EXPECT_EQ(missed[0].missed, 2u);
    EXPECT_EQ(missed[0].asked, 2u);
    EXPECT_EQ(missed[1].question, "Италия");
    EXPECT_EQ(missed[1].missed, 1u);
    EXPECT_EQ(missed[1].asked, 2u);
}

}  // namespace
}  // namespace trainer
