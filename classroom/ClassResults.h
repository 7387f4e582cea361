#pragma once

#include "classroom/AttemptRecord.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace trainer {

// Which attempts the teacher looks at: of one quiz, one class, one day
// (local time of the attempt's start), or all where nothing is given.
struct AttemptFilter {
    std::optional<std::string> quiz;
    std::optional<std::string> className;
    std::optional<std::chrono::year_month_day> day;

    bool admits(const AttemptRecord& record) const;
};

// One pupil's attempts at one topic, summed.
struct PupilTopicRow {
    std::string pupil;
    std::string className;
    std::string quiz;
    std::string topic;
    const AttemptRecord* last = nullptr;  // the one that ended last
    const AttemptRecord* best = nullptr;  // the finished one with the fewest errors; null when none finished
    std::size_t attempts = 0;
};

// A question of a topic as the room answered it.
struct MissedQuestion {
    std::string question;
    std::string rightAnswer;
    std::size_t asked = 0;   // times it was answered
    std::size_t missed = 0;  // times the first answer was wrong
};

// The attempts of a room, each counted once by its id, and what the
// teacher's view shows of them.
class ClassResults {
public:
    // Takes the attempts not taken before; one whose id is known already (an
    // attempt delivered twice) is dropped. Returns how many were taken.
    std::size_t add(std::vector<AttemptRecord> records);

    std::size_t size() const { return records_.size(); }

    // The quizzes, classes and days (of the start) of every attempt, sorted.
    std::set<std::string> quizzes() const;
    std::set<std::string> classes() const;
    std::set<std::chrono::year_month_day> days() const;

    // One row per pupil (name and class), quiz and topic of the attempts
    // `filter` admits, sorted by class, pupil, quiz and topic. The rows
    // point into this object until the next add().
    std::vector<PupilTopicRow> rows(const AttemptFilter& filter) const;

    // The attempts of the pupil `pupil` of `className` that `filter`
    // admits, the latest first.
    std::vector<const AttemptRecord*> attemptsOf(const std::string& pupil, const std::string& className,
                                                 const AttemptFilter& filter) const;

    // The questions of `topic` in `quiz` asked in the attempts `filter`
    // admits, those missed most first (then by the share missed, then by
    // text); questions never missed are left out.
    std::vector<MissedQuestion> mostMissed(const std::string& quiz, const std::string& topic,
                                           const AttemptFilter& filter) const;

private:
    std::vector<AttemptRecord> records_;
    std::set<std::string> ids_;
};

// The local day on which `time` falls.
std::chrono::year_month_day localDay(std::chrono::system_clock::time_point time);

// An attempt's result as the view shows it: "2 из 10" (errors of
// questions), with " (прервана)" after an abandoned one.
std::string resultText(const AttemptRecord& record);

}  // namespace trainer
