#pragma once

#include "classroom/AttemptRecord.h"

#include <chrono>
#include <string>

namespace trainer::testing {

// An attempt of `pupil` of 7Б at "Столицы" in "география", started at
// 09:00 UTC on 18.12.2026 plus `minutes`, with two questions asked.
inline AttemptRecord sampleAttempt(const std::string& id, const std::string& pupil = "Иванов Иван",
                                   int minutes = 0, std::size_t errors = 1)
{
    using namespace std::chrono;
    AttemptRecord record;
    record.id = id;
    record.pupil = pupil;
    record.className = "7Б";
    record.login = "ivanov";
    record.machine = "pc-07";
    record.quiz = "география";
    record.attempt.topic = "Столицы";
    record.attempt.modeName = "Контроль";
    record.attempt.started = sys_days{year(2026) / 12 / 18} + 9h + std::chrono::minutes(minutes);
    record.attempt.ended = record.attempt.started + 4min;
    record.attempt.questions = 5;
    record.attempt.errors = errors;
    record.attempt.finished = true;
    record.attempt.asked = {{"Франция", "Париж", {"Рим", "Париж"}, false}, {"Италия", "Рим", {"Рим"}, true}};
    return record;
}

}  // namespace trainer::testing
