/*
 * Writes an attempt as tab-separated UTF-8 text and reads it back. The text holds a first line
 * with the format's version, one line for each Key, the number of listed questions, a table with a
 * row for each, and an end line that repeats the id. The reader walks the same order and hands out
 * a record only when all of it was found. The count, the end line and the final line break let it
 * tell a file cut short from one that is no attempt. Since tabs and line breaks separate the
 * fields, cell and unescaped must stay exact opposites.
 */
#include "classroom/AttemptFile.h"

#include "content/TextCodec.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <vector>

namespace trainer {
namespace {

constexpr std::string_view kMagic = "quiz-trainer attempt";
constexpr std::string_view kListedKey = "записано вопросов";
constexpr std::string_view kEndKey = "конец";
constexpr std::string_view kYes = "да";
constexpr std::string_view kNo = "нет";
// The reader compares this line as a whole, so a change to a single character makes it refuse
// files written before.
constexpr std::string_view kTableHeader = "вопрос\tверный ответ\tпервый ответ верен\tвыбранные ответы";

// The header's keys, in the order written.
enum Key { Id, Pupil, Class, Login, Machine, Quiz, Topic, Mode, Started, Ended, Questions, Errors, Finished, KeyCount };
// Indexed by Key. The reader expects each key at its own position, so the order is part of the
// format as much as the words are.
constexpr std::string_view kKeys[KeyCount] = {"id",        "ученик", "класс",    "логин",   "компьютер",
                                              "викторина", "тема",   "режим",    "начало",  "конец попытки",
                                              "вопросов",  "ошибок", "завершена"};

std::string cell(std::string_view text)
{
    std::string out;
    // Spreadsheet programs can take a cell that starts with one of these for a formula. The
    // backslash in front keeps it text, "-5" being written as "\-5", and unescaped drops it again.
    if (!text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' || text.front() == '@'))
        out += '\\';
    for (char c : text) {
        switch (c) {
        // The backslash has to be escaped too: a typed backslash followed by "t" would otherwise
        // come back as a tab.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescaped(std::string_view written)
{
    std::string out;
    for (std::size_t i = 0; i < written.size(); ++i) {
        char c = written[i];
        // A backslash before any character other than t, n or r gives that character itself, which
        // undoes both the doubled backslash and the one before a leading "=". A single backslash
        // at the very end is kept.
        if (c == '\\' && i + 1 < written.size()) {
            c = written[++i];
            if (c == 't')
                c = '\t';
            else if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
        }
        out += c;
    }
    return out;
}

std::string headerText(const std::string& text)
{
    if (text.size() <= kMaxHeaderTextBytes)
        return text;
    std::size_t end = kMaxHeaderTextBytes;
    // text[end] is the first byte to be dropped. While it is a continuation byte of a UTF-8
    // character, the cut moves back to that character's start: a two-byte letter across the limit
    // is left out whole. Half a letter would make the reader refuse the file as invalid UTF-8.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::vector<std::string_view> split(std::string_view line, char separator)
{
    // Empty pieces are kept: "a", two tabs and "b" give three parts, and an empty line gives one,
    // so callers may look at parts[0] without a test. The parts are views into the text passed in.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(line.substr(start));
            return parts;
        }
        parts.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<std::size_t> count(std::string_view text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be digits. "12x" stops before the end, while a sign, a space or a
    // number too large for size_t is an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string safeNamePart(const std::string& text)
{
    // Bytes outside ASCII are dropped, so a name wholly in Cyrillic gives an empty part. What
    // remains is one byte per character, so cutting at 40 cannot split one.
    std::string out;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            out += c;
    return out.substr(0, 40);
}

}  // namespace

std::string attemptTimeText(std::chrono::system_clock::time_point time)
{
    // Written in local time to the second, with the offset from UTC, so that parseAttemptTime
    // finds the same moment on a machine in another zone.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

std::optional<std::chrono::system_clock::time_point> parseAttemptTime(std::string_view text)
{
    // "YYYY-MM-DD HH:MM:SS +HHMM", exactly.
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':' || text[19] != ' ' || (text[20] != '+' && text[20] != '-'))
        return std::nullopt;
    // Reads digits only, without sign or spaces. The calls below stay within the 25 characters
    // checked above, and four digits cannot overflow an int.
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
               minute = number(14, 2), second = number(17, 2), offsetHours = number(21, 2),
               offsetMinutes = number(23, 2);
    if (!year || !month || !day || !hour || !minute || !second || !offsetHours || !offsetMinutes)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                                           std::chrono::day(unsigned(*day))};
    // date.ok() refuses days that do not exist, such as 30 February. A second of 60 is let
    // through, since strftime may write one for a leap second.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60 || *offsetHours > 23 || *offsetMinutes > 59)
        return std::nullopt;
    // The sign applies to hours and minutes together: "-0330" is -210 minutes. The offset is then
    // taken away to reach UTC, so 12:00:00 +0300 becomes 09:00:00.
    const std::chrono::minutes offset{(text[20] == '-' ? -1 : 1) * (*offsetHours * 60 + *offsetMinutes)};
    return std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
           std::chrono::seconds(*second) - offset;
}

std::string attemptFileText(const AttemptRecord& record)
{
    const AttemptLog& attempt = record.attempt;
    // Filled by position, so the order must be that of Key.
    const std::string values[KeyCount] = {headerText(record.id),
                                          headerText(record.pupil),
                                          headerText(record.className),
                                          headerText(record.login),
                                          headerText(record.machine),
                                          headerText(record.quiz),
                                          headerText(attempt.topic),
                                          headerText(attempt.modeName),
                                          attemptTimeText(attempt.started),
                                          attemptTimeText(attempt.ended),
                                          std::to_string(attempt.questions),
                                          std::to_string(attempt.errors),
                                          std::string(attempt.finished ? kYes : kNo)};
    std::string text = std::string(kMagic) + "\t" + std::to_string(kAttemptFileVersion) + "\n";
    for (int key = 0; key < KeyCount; ++key)
        text += std::string(kKeys[key]) + "\t" + cell(values[key]) + "\n";
    // Caps the rows only: the "вопросов" line still gives the attempt's full number, which can
    // therefore be larger than the number of rows.
    const std::size_t listed = std::min(attempt.asked.size(), kMaxListedQuestions);
    text += std::string(kListedKey) + "\t" + std::to_string(listed) + "\n";
    text += std::string(kTableHeader) + "\n";
    for (std::size_t i = 0; i < listed; ++i) {
        const AskedQuestion& asked = attempt.asked[i];
        // The text is cut before it is escaped; the other way round, the cut could fall between a
        // backslash and its letter. A row has three cells and then one for each chosen answer, so
        // it may end after the third.
        text += cell(headerText(asked.question)) + "\t" + cell(headerText(asked.rightAnswer)) + "\t" +
                std::string(asked.firstRight ? kYes : kNo);
        for (const std::string& chosen : asked.chosen)
            text += "\t" + cell(headerText(chosen));
        text += "\n";
    }
    // Repeats the id as written in the header, already cut to the limit, because the reader
    // compares the two.
    text += std::string(kEndKey) + "\t" + cell(values[Id]) + "\n";
    return text;
}

std::string attemptFileName(const AttemptRecord& record, int copy)
{
    // The end time comes first, largest unit first, so sorting by name follows local time. The
    // copy number comes last: 0 adds nothing, 2 adds "-2" before ".txt".
    const std::time_t seconds = std::chrono::system_clock::to_time_t(record.attempt.ended);
    std::tm local{};
    localtime_r(&seconds, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d_%H%M%S", &local);
    std::string name = std::string(when) + "_" + safeNamePart(record.machine) + "_" + safeNamePart(record.login) +
                       "_" + safeNamePart(record.id);
    if (copy > 0)
        name += "-" + std::to_string(copy);
    return name + ".txt";
}

AttemptFileContent readAttemptFile(std::string_view bytes)
{
    // The record is set at the very end, so each earlier return leaves it unset and `skipped`
    // tells why.
    AttemptFileContent content;
    if (bytes.size() > kMaxAttemptFileBytes) {
        content.skipped = SkipReason::TooLarge;
        return content;
    }
    // The first line tells what the file is before anything else is looked at.
    const std::size_t firstEnd = bytes.find('\n');
    const std::string_view first = bytes.substr(0, firstEnd);
    // The tab is part of the test, so a first line starting "quiz-trainer attempts" does not pass.
    const std::string magicAndTab = std::string(kMagic) + "\t";
    if (firstEnd == std::string_view::npos && magicAndTab.starts_with(bytes)) {
        // Nothing, or the start of an attempt file only: one being written.
        content.skipped = SkipReason::CutShort;
        return content;
    }
    if (!first.starts_with(magicAndTab))
        return content;
    const auto version = count(first.substr(kMagic.size() + 1));
    if (!version || *version < 1)
        return content;
    // Tested before the rest of the file is looked at, because a later version may be laid out
    // differently and would otherwise be taken for a damaged file.
    if (*version > static_cast<std::size_t>(kAttemptFileVersion)) {
        content.skipped = SkipReason::Newer;
        return content;
    }
    // A whole file ends with a line end; one cut short, even in the middle
    // of a character, does not.
    content.skipped = SkipReason::CutShort;
    // From here CutShort is the standing answer: a plain return means the text ran out, and a line
    // of the wrong form sets NotAnAttempt first.
    if (firstEnd == std::string_view::npos || bytes.back() != '\n')
        return content;
    // Comes after the test for the last line end, as a file cut in the middle of a character would
    // also fail here and be given the wrong reason.
    if (!text::isValidUtf8(bytes)) {
        content.skipped = SkipReason::NotAnAttempt;
        return content;
    }

    // The bytes end with a line break, so the last piece is empty. A file with nothing but its
    // first line leaves no lines, and the loop over the keys returns CutShort.
    std::vector<std::string_view> lines = split(bytes.substr(firstEnd + 1), '\n');
    lines.pop_back();  // the empty piece after the last line end

    std::size_t at = 0;
    std::string values[KeyCount];
    for (int key = 0; key < KeyCount; ++key, ++at) {
        if (at >= lines.size())
            return content;
        const std::vector<std::string_view> parts = split(lines[at], '\t');
        // A tab inside a value is written escaped, so a proper line splits into exactly two parts.
        if (parts.size() != 2 || parts[0] != kKeys[key]) {
            content.skipped = SkipReason::NotAnAttempt;
            return content;
        }
        values[key] = unescaped(parts[1]);
    }
    // Two lines are read next, the count and the table header, so both have to be there.
    if (at + 1 >= lines.size())
        return content;
    const std::vector<std::string_view> listedLine = split(lines[at++], '\t');
    const auto listed = listedLine.size() == 2 && listedLine[0] == kListedKey ? count(listedLine[1]) : std::nullopt;
    // After this `at` stands on the first row of the table; its second step is taken only when the
    // count was valid.
    if (!listed || lines[at++] != kTableHeader) {
        content.skipped = SkipReason::NotAnAttempt;
        return content;
    }

    AttemptRecord record;
    record.id = values[Id];
    record.pupil = values[Pupil];
    record.className = values[Class];
    record.login = values[Login];
    record.machine = values[Machine];
    record.quiz = values[Quiz];
    AttemptLog& attempt = record.attempt;
    attempt.topic = values[Topic];
    attempt.modeName = values[Mode];
    const auto started = parseAttemptTime(values[Started]);
    const auto ended = parseAttemptTime(values[Ended]);
    const auto questions = count(values[Questions]);
    const auto errors = count(values[Errors]);
    // An id is required, since the end line is matched against it.
    if (record.id.empty() || !started || !ended || !questions || !errors ||
        (values[Finished] != kYes && values[Finished] != kNo)) {
        content.skipped = SkipReason::NotAnAttempt;
        return content;
    }
    attempt.started = *started;
    attempt.ended = *ended;
    attempt.questions = *questions;
    attempt.errors = *errors;
    attempt.finished = values[Finished] == kYes;

    // The count read from the file only bounds the loop and reserves no memory, so a huge number
    // simply ends when the lines run out.
    for (std::size_t i = 0; i < *listed; ++i, ++at) {
        if (at >= lines.size())
            return content;
        const std::vector<std::string_view> parts = split(lines[at], '\t');
        // The end line has only two parts. If the count says 3 but two rows precede the end line,
        // the third pass meets it here as the last line, and the file is reported as cut short.
        if (parts.size() < 3 || (parts[2] != kYes && parts[2] != kNo)) {
            // The last line of a file cut short in the middle of the table.
            if (at + 1 == lines.size())
                return content;
            content.skipped = SkipReason::NotAnAttempt;
            return content;
        }
        AskedQuestion asked{unescaped(parts[0]), unescaped(parts[1]), {}, parts[2] == kYes};
        for (std::size_t p = 3; p < parts.size(); ++p)
            asked.chosen.push_back(unescaped(parts[p]));
        attempt.asked.push_back(std::move(asked));
    }
    if (at >= lines.size())
        return content;
    const std::vector<std::string_view> end = split(lines[at], '\t');
    // The end line must carry the header's id and be the last: lines after it make the file no
    // attempt.
    if (end.size() != 2 || end[0] != kEndKey || unescaped(end[1]) != record.id || at + 1 != lines.size()) {
        content.skipped = SkipReason::NotAnAttempt;
        return content;
    }
    // `skipped` still says CutShort at this point, so it is the record being set that marks
    // success.
    content.record = std::move(record);
    return content;
}

}  // namespace trainer
