/*
 * Collects attempts and derives from them what a teacher's view lists: filter choices, per-pupil
 * rows, one pupil's attempts and the questions most often missed. The collection changes only in
 * add(); the queries walk the records afresh and cache nothing, so an answer reflects what has
 * been added so far. rows() and attemptsOf() return pointers into the stored records, which the
 * next add() may move, so query again after adding.
 */
#include "classroom/ClassResults.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <tuple>

namespace trainer {

std::chrono::year_month_day localDay(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 give December
    // 2026.
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

std::string resultText(const AttemptRecord& record)
{
    std::string text = std::to_string(record.attempt.errors) + " из " + std::to_string(record.attempt.questions);
    if (!record.attempt.finished)
        text += " (прервана)";
    return text;
}

bool AttemptFilter::admits(const AttemptRecord& record) const
{
    // An unset field admits everything, and those that are set must all match. The day is worked
    // out last, only when the text comparisons have passed.
    return (!quiz || record.quiz == *quiz) && (!className || record.className == *className) &&
           (!day || localDay(record.attempt.started) == *day);
}

std::size_t ClassResults::add(std::vector<AttemptRecord> records)
{
    std::size_t taken = 0;
    for (AttemptRecord& record : records) {
        // The id is copied into the set before the record is moved away. The set covers this batch
        // too, so of two records with one id in `records` the first stays.
        if (!ids_.insert(record.id).second)
            continue;
        records_.push_back(std::move(record));
        ++taken;
    }
    return taken;
}

std::set<std::string> ClassResults::quizzes() const
{
    std::set<std::string> found;
    for (const AttemptRecord& record : records_)
        found.insert(record.quiz);
    return found;
}

std::set<std::string> ClassResults::classes() const
{
    std::set<std::string> found;
    for (const AttemptRecord& record : records_)
        found.insert(record.className);
    return found;
}

std::set<std::chrono::year_month_day> ClassResults::days() const
{
    std::set<std::chrono::year_month_day> found;
    for (const AttemptRecord& record : records_)
        found.insert(localDay(record.attempt.started));
    return found;
}

std::vector<PupilTopicRow> ClassResults::rows(const AttemptFilter& filter) const
{
    using Key = std::tuple<std::string, std::string, std::string, std::string>;
    std::map<Key, PupilTopicRow> rows;
    for (const AttemptRecord& record : records_) {
        if (!filter.admits(record))
            continue;
        PupilTopicRow& row = rows[Key{record.className, record.pupil, record.quiz, record.attempt.topic}];
        if (row.attempts == 0) {
            row.pupil = record.pupil;
            row.className = record.className;
            row.quiz = record.quiz;
            row.topic = record.attempt.topic;
        }
        ++row.attempts;
        if (!row.last || record.attempt.ended > row.last->attempt.ended)
            row.last = &record;
        // Among finished attempts fewer errors win, and equal errors go to the later end: with 3
        // errors at 9:00, 1 at 9:10 and 1 at 9:20, the 9:20 attempt is best.
        if (record.attempt.finished &&
            (!row.best || record.attempt.errors < row.best->attempt.errors ||
             (record.attempt.errors == row.best->attempt.errors && record.attempt.ended > row.best->attempt.ended)))
            row.best = &record;
    }
    std::vector<PupilTopicRow> sorted;
    sorted.reserve(rows.size());
    for (auto& [key, row] : rows)
        sorted.push_back(row);
    return sorted;
}

std::vector<const AttemptRecord*> ClassResults::attemptsOf(const std::string& pupil, const std::string& className,
                                                           const AttemptFilter& filter) const
{
    std::vector<const AttemptRecord*> found;
    for (const AttemptRecord& record : records_)
        if (record.pupil == pupil && record.className == className && filter.admits(record))
            found.push_back(&record);
    std::sort(found.begin(), found.end(), [](const AttemptRecord* a, const AttemptRecord* b) {
        return a->attempt.ended > b->attempt.ended;
    });
    return found;
}

std::vector<MissedQuestion> ClassResults::mostMissed(const std::string& quiz, const std::string& topic,
                                                     const AttemptFilter& filter) const
{
    std::map<std::pair<std::string, std::string>, MissedQuestion> questions;
    for (const AttemptRecord& record : records_) {
        if (record.quiz != quiz || record.attempt.topic != topic || !filter.admits(record))
            continue;
        for (const AskedQuestion& asked : record.attempt.asked) {
            // A question with no chosen answer counts neither as asked nor as missed, so one left
            // open in an abandoned attempt doesn't lower the share missed.
            if (asked.chosen.empty())
                continue;
            // The right answer is part of the key, so the same question text with another answer
            // is counted separately.
            MissedQuestion& question = questions[{asked.question, asked.rightAnswer}];
            question.question = asked.question;
            question.rightAnswer = asked.rightAnswer;
            ++question.asked;
            if (!asked.firstRight)
                ++question.missed;
        }
    }
    std::vector<MissedQuestion> missed;
    for (auto& [key, question] : questions)
        if (question.missed > 0)
            missed.push_back(question);
    // Equal counts are ranked by the share missed, compared by cross-multiplying instead of
    // dividing: 2 of 3 precedes 2 of 5, since 2 * 5 > 2 * 3. The stable sort leaves full ties in
    // the map's order, by question and then right answer.
    std::stable_sort(missed.begin(), missed.end(), [](const MissedQuestion& a, const MissedQuestion& b) {
        if (a.missed != b.missed)
            return a.missed > b.missed;
        return a.missed * b.asked > b.missed * a.asked;
    });
    return missed;
}

}  // namespace trainer
