#pragma once

#include "classroom/AttemptRecord.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trainer {

// The attempt file: one attempt as UTF-8 text that a person reads as it is
// and a spreadsheet opens as tab-separated cells.
//
//   quiz-trainer attempt<TAB>1          what the file is, and its version
//   id<TAB>…, ученик<TAB>…, класс, логин, компьютер, викторина, тема,
//   режим, начало, конец, вопросов, ошибок, завершена (да/нет)
//   записано вопросов<TAB>N
//   вопрос<TAB>верный ответ<TAB>первый ответ верен<TAB>выбранные ответы
//   N lines: question, right answer, да/нет, then each answer chosen
//   конец<TAB>the id again
//
// Times are local with their offset from UTC: "2026-12-18 09:05:07 +0300".
// In a cell a backslash, a tab, a line feed and a carriage return are
// written "\\", "\t", "\n", "\r", and a cell that starts with "=", "+",
// "-" or "@" gets a "\" before it, so that a spreadsheet never takes a text
// for a formula. The last line, which repeats the id, shows that the file
// is whole.

// The version this program writes; a file of a higher one is not read.
inline constexpr int kAttemptFileVersion = 1;
// No attempt file is larger; a larger file is not read.
inline constexpr std::size_t kMaxAttemptFileBytes = 8 * 1024 * 1024;
// At most this many questions are listed in a file; the counts stay whole.
inline constexpr std::size_t kMaxListedQuestions = 2000;
// A text of the header (a name, a class, …) is cut to this many bytes, at a
// character's start.
inline constexpr std::size_t kMaxHeaderTextBytes = 400;

// The file's text for `record`; never larger than kMaxAttemptFileBytes.
std::string attemptFileText(const AttemptRecord& record);

// The file's name in the results folder: the day and time the attempt
// ended, the machine, the login and the id, then ".txt" for a file
// delivered the first time (`copy` 0) or "-1.txt", "-2.txt", … when a
// file of the first name was found there already:
// "2026-12-18_0910_pc07_ivanov_<id>.txt". Only letters, digits, "-" and
// "_" of the machine and login are kept.
std::string attemptFileName(const AttemptRecord& record, int copy = 0);

// Why a file of the results folder is not read as an attempt.
enum class SkipReason {
    NotAnAttempt,  // another kind of file, or not UTF-8 text
    CutShort,      // it ends before its last line
    TooLarge,      // larger than kMaxAttemptFileBytes
    Newer,         // written by a newer version of the program
};

// What a file of the results folder turned out to be.
struct AttemptFileContent {
    std::optional<AttemptRecord> record;  // the attempt, when it could be read
    SkipReason skipped = SkipReason::NotAnAttempt;  // why not, when not
};

// Reads the bytes of an attempt file; never throws for any bytes.
AttemptFileContent readAttemptFile(std::string_view bytes);

// `time` as an attempt file writes it.
std::string attemptTimeText(std::chrono::system_clock::time_point time);
// The time of attemptTimeText's text; nothing for any other text.
std::optional<std::chrono::system_clock::time_point> parseAttemptTime(std::string_view text);

}  // namespace trainer
