/*
 * Checks the text form of an attempt: attemptFileText() writes a record and readAttemptFile()
 * gives back either the record or the reason for skipping it. Most tests start from the text of a
 * sample attempt and damage it in one place, so that the expected reason can come only from that
 * change. The others cover texts that could break the format, times with offsets, file names and
 * the size limits.
 */
#include "classroom/AttemptFile.h"

#include "SampleAttempt.h"

#include <gtest/gtest.h>

#include <string>

namespace trainer {
namespace {

using testing::sampleAttempt;

// Compares field by field, so a failure names the field that was lost. A field added to the record
// has to be added here too, or its loss in the file goes unnoticed.
void expectSame(const AttemptRecord& read, const AttemptRecord& written)
{
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.pupil, written.pupil);
    EXPECT_EQ(read.className, written.className);
    EXPECT_EQ(read.login, written.login);
    EXPECT_EQ(read.machine, written.machine);
    EXPECT_EQ(read.quiz, written.quiz);
    EXPECT_EQ(read.attempt.topic, written.attempt.topic);
    EXPECT_EQ(read.attempt.modeName, written.attempt.modeName);
    EXPECT_EQ(read.attempt.started, written.attempt.started);
    EXPECT_EQ(read.attempt.ended, written.attempt.ended);
    EXPECT_EQ(read.attempt.questions, written.attempt.questions);
    EXPECT_EQ(read.attempt.errors, written.attempt.errors);
    EXPECT_EQ(read.attempt.finished, written.attempt.finished);
    // Guards the indexing below. An ASSERT in a helper leaves only the helper, and the calling
    // test goes on.
    ASSERT_EQ(read.attempt.asked.size(), written.attempt.asked.size());
    for (std::size_t i = 0; i < read.attempt.asked.size(); ++i) {
        EXPECT_EQ(read.attempt.asked[i].question, written.attempt.asked[i].question);
        EXPECT_EQ(read.attempt.asked[i].rightAnswer, written.attempt.asked[i].rightAnswer);
        EXPECT_EQ(read.attempt.asked[i].chosen, written.attempt.asked[i].chosen);
        EXPECT_EQ(read.attempt.asked[i].firstRight, written.attempt.asked[i].firstRight);
    }
}

TEST(AttemptFile, ReadsBackWhatItWritesWithTextsThatLookLikeCellsOrFormulas)
{
    AttemptRecord record = sampleAttempt("0123456789abcdef0123456789abcdef");
    // These texts hold what the format itself uses: a tab, line ends, and a backslash followed by
    // "n", which must not come back as a line end.
    record.pupil = "=HYPERLINK(\"http://x\";\"Иван\")";
    record.className = "7\tБ\\n";
    record.machine = "@pc\r\n07";
    record.attempt.topic = "<b>Столицы</b>";
    record.attempt.finished = false;
    // An empty text among the chosen answers and, in the next entry, no chosen answer at all must
    // stay different after reading.
    record.attempt.asked.push_back({"-5+3", "+2", {"", "-2", "+2"}, false});
    record.attempt.asked.push_back({"без ответа", "да", {}, false});

    const std::string text = attemptFileText(record);
    const AttemptFileContent content = readAttemptFile(text);
    ASSERT_TRUE(content.record);
    expectSame(*content.record, record);

    // No line and no cell of the file starts with what a spreadsheet runs.
    std::size_t start = 0;
    // Steps from cell to cell: `start` is the first character of the text, then the one after each
    // tab or line end. The last cell has no separator behind it, and `start` moves to the end of
    // the text to stop the loop.
    while (start < text.size()) {
        const char c = text[start];
        EXPECT_TRUE(c != '=' && c != '+' && c != '-' && c != '@') << text.substr(start, 20);
        const std::size_t next = text.find_first_of("\t\n", start);
        start = next == std::string::npos ? text.size() : next + 1;
    }
    EXPECT_EQ(text.find("quiz-trainer attempt\t1\n"), 0u);
}

TEST(AttemptFile, EveryCutOfAWholeFileIsCutShortNeverAnAttempt)
{
    const std::string text = attemptFileText(sampleAttempt("feed"));
    // Runs from the empty file up to the text without its last byte, so even that byte is needed
    // for a file to count as whole.
    for (std::size_t length = 0; length < text.size(); ++length) {
        const AttemptFileContent content = readAttemptFile(std::string_view(text).substr(0, length));
        ASSERT_FALSE(content.record) << length;
        EXPECT_EQ(content.skipped, SkipReason::CutShort) << length;
    }
    // Zeros where a machine switched off left space for bytes never written.
    EXPECT_EQ(readAttemptFile(text.substr(0, 100) + std::string(200, '\0')).skipped, SkipReason::CutShort);
}

TEST(AttemptFile, FilesOfOtherKindsAndVersionsAreSkippedWithTheirReason)
{
    const std::string whole = attemptFileText(sampleAttempt("feed"));
    std::string newer = whole;
    // The first match is the version in the opening line, because nothing stands before that line.
    newer.replace(newer.find("\t1\n"), 3, "\t2\n");
    std::string otherEnd = whole;
    // The id is repeated near the end of the file, and rfind() picks that copy. The opening id
    // stays "feed", so the two disagree.
    otherEnd.replace(otherEnd.rfind("feed"), 4, "beef");
    std::string badTime = whole;
    badTime.replace(badTime.find("2026-12-18"), 10, "2026-13-18");
    std::string binary = whole;
    // Overwrites the first byte of a two-byte letter with one that never occurs in UTF-8.
    binary[binary.find("Иванов")] = '\xFF';

    // Some rows show which check wins. The opening line takes 23 bytes, so a newer file cut to 40
    // still shows its version and is Newer, not CutShort. A whole attempt with too much behind it
    // is TooLarge. The binary row gives its length because the bytes contain zeros.
    const struct {
        const char* what;
        std::string bytes;
        SkipReason reason;
    } cases[] = {
        {"a CSV file", "Ученик,Класс\r\nИванов,7Б\r\n", SkipReason::NotAnAttempt},
        {"binary bytes", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\n", 11), SkipReason::NotAnAttempt},
        {"not UTF-8", binary, SkipReason::NotAnAttempt},
        {"a version to come", newer, SkipReason::Newer},
        {"a version to come, cut short", newer.substr(0, 40), SkipReason::Newer},
        {"version zero", "quiz-trainer attempt\t0\n", SkipReason::NotAnAttempt},
        {"an end line of another id", otherEnd, SkipReason::NotAnAttempt},
        {"a time that is no date", badTime, SkipReason::NotAnAttempt},
        {"more than an attempt can be", whole + std::string(kMaxAttemptFileBytes, 'x'), SkipReason::TooLarge},
    };
    for (const auto& c : cases) {
        const AttemptFileContent content = readAttemptFile(c.bytes);
        EXPECT_FALSE(content.record) << c.what;
        EXPECT_EQ(content.skipped, c.reason) << c.what;
    }
}

TEST(AttemptFile, TimesKeepTheirOffsetAndNamesNeverCollide)
{
    using namespace std::chrono;
    const sys_seconds noon = sys_days{year(2026) / 12 / 18} + 12h;
    // 15:00 at three hours ahead of UTC and 07:30 at four and a half hours behind are both 12:00
    // UTC.
    EXPECT_EQ(parseAttemptTime("2026-12-18 15:00:00 +0300"), noon);
    EXPECT_EQ(parseAttemptTime("2026-12-18 07:30:00 -0430"), noon);
    EXPECT_EQ(parseAttemptTime(attemptTimeText(noon)), noon);
    // Without an offset the moment is unknown, so such a time is refused rather than taken as
    // local.
    EXPECT_FALSE(parseAttemptTime("2026-12-18 15:00:00"));
    EXPECT_FALSE(parseAttemptTime("2026-02-30 15:00:00 +0300"));

    AttemptRecord record = sampleAttempt(newAttemptId());
    record.machine = "../pc 07";
    record.login = "ivan/ov";
    const std::string name = attemptFileName(record);
    EXPECT_EQ(name.find('/'), std::string::npos);
    // Dots, slashes and spaces drop out of the parts: "../pc 07" becomes "pc07" and "ivan/ov"
    // becomes "ivanov". The name therefore cannot lead into another folder.
    EXPECT_NE(name.find("_pc07_ivanov_" + record.id + ".txt"), std::string::npos) << name;
    // The second argument gives the same record another name; the next line relies on the new ids
    // alone.
    EXPECT_NE(attemptFileName(record, 1), name);
    EXPECT_NE(attemptFileName(sampleAttempt(newAttemptId())), attemptFileName(sampleAttempt(newAttemptId())));
}

TEST(AttemptFile, LongTextsAndListsStayWithinTheSizeLimit)
{
    AttemptRecord record = sampleAttempt("feed");
    record.pupil = std::string(1000, 'a') + "Ж";
    // Ten questions more than are listed, each with a long text, to press on both the list limit
    // and the file size.
    record.attempt.asked.assign(kMaxListedQuestions + 10, {std::string(300, 'q'), "a", {"b", "a"}, false});
    const std::string text = attemptFileText(record);
    EXPECT_LE(text.size(), kMaxAttemptFileBytes);
    const AttemptFileContent content = readAttemptFile(text);
    ASSERT_TRUE(content.record);
    EXPECT_EQ(content.record->pupil.size(), kMaxHeaderTextBytes);
    EXPECT_EQ(content.record->attempt.asked.size(), kMaxListedQuestions);

    // A cut in the middle of a two-byte letter keeps the text UTF-8.
    record.pupil = std::string(kMaxHeaderTextBytes - 1, 'a') + "Ж";
    // The letter would take the last allowed byte and one beyond it, so it is dropped whole and
    // the result is one byte short of the limit.
    const AttemptFileContent cut = readAttemptFile(attemptFileText(record));
    ASSERT_TRUE(cut.record);
    EXPECT_EQ(cut.record->pupil, std::string(kMaxHeaderTextBytes - 1, 'a'));
}

}  // namespace
}  // namespace trainer
