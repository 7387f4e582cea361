/*
 * Reads delimited tables and Anki text exports into topics of questions and answers.
 * readTableImport first asks isAnkiText: Anki text goes to readAnki, which takes its settings from
 * the leading "#" lines before splitting the rest, while other input is split by tableRows and its
 * columns are judged by the first row. Both paths hand their rows to an ImportCollector, whose
 * take() gives the result. textOfHtml turns Anki fields into plain text when the file declares
 * them as HTML.
 */
#include "exchange/TableImport.h"

#include "content/DelimitedText.h"
#include "content/TaskFileRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace trainer {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// isAnkiText lowers the input before comparing, so these must stay in lower case to match.
constexpr std::array<std::string_view, 7> kAnkiHeaders = {
    "#separator:", "#html:", "#columns:", "#deck column:", "#notetype column:", "#tags column:", "#guid column:"};

// Changes A to Z alone. The bytes of UTF-8 letters such as Cyrillic pass through untouched, which
// is why the lists of column names spell the Russian words in several cases.
std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The cell is trimmed and its Latin letters lowered, but the names are compared as given: Latin
// names must be listed in lower case, and a Russian spelling not in the list does not match.
bool oneOf(const std::string& cell, std::initializer_list<std::string_view> names)
{
    const std::string name = asciiLower(trimmed(cell));
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isTopicName(const std::string& cell)
{
    return oneOf(cell, {"тема", "Тема", "ТЕМА", "урок", "Урок", "раздел", "Раздел", "категория", "Категория", "topic",
                        "lesson", "deck", "category"});
}

bool isQuestionName(const std::string& cell)
{
    return oneOf(cell, {"вопрос", "Вопрос", "ВОПРОС", "слово", "Слово", "термин", "Термин", "question", "front",
                        "word", "term"});
}

bool isAnswerName(const std::string& cell)
{
    return oneOf(cell, {"ответ", "Ответ", "ОТВЕТ", "перевод", "Перевод", "определение", "Определение", "answer",
                        "back", "translation", "definition"});
}

// Rows may be shorter than the layout expects; a missing cell reads as empty instead of going past
// the end.
std::string cellOf(const std::vector<std::string>& row, std::size_t column)
{
    return column < row.size() ? row[column] : std::string();
}

std::string rowPlace(std::size_t index)
{
    return "строка " + std::to_string(index + 1);
}

void appendUtf8(std::string& out, std::uint32_t code)
{
    // Zero, surrogates and values above the Unicode range have no valid use here and become
    // U+FFFD, the replacement character.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // For example, 0x41F gives 0xC0 | 0x10 = 0xD0 and 0x80 | 0x1F = 0x9F, the two UTF-8 bytes
        // of "П".
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character of the entity `name` (what stands between "&" and ";"), or
// nothing for one this reader does not know.
std::optional<std::string> entity(std::string_view name)
{
    static const std::array<std::pair<std::string_view, std::string_view>, 6> kNamed = {
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
    for (const auto& [known, text] : kNamed)
        if (name == known)
            return std::string(text);
    // The length limit also keeps the sum below from overflowing: at most seven decimal digits or
    // six hexadecimal ones follow the prefix, and both fit in 32 bits.
    if (name.size() < 2 || name.size() > 8 || name[0] != '#')
        return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return std::nullopt;
    std::uint32_t code = 0;
    for (const char c : digits) {
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        if (value < 0)
            return std::nullopt;
        // "#x41" is read as 4, then 4 * 16 + 1 = 65, the letter "A".
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    std::string out;
    appendUtf8(out, code);
    return out;
}

// Block elements break the line at their end tag only. "br/" comes from "<br/>"; "<br />" has
// already been cut to "br" at its space.
bool breaksLine(const std::string& tag)
{
    // The tag's name, lower case, with a "/" before it for an end tag.
    return tag == "br" || tag == "br/" || tag == "/p" || tag == "/div" || tag == "/li" || tag == "/tr" || tag == "/h1"
           || tag == "/h2" || tag == "/h3";
}

char separatorNamed(std::string value)
{
    value = asciiLower(trimmed(value));
    if (value == "tab" || value == "\t")
        return '\t';
    if (value == "comma")
        return ',';
    if (value == "semicolon")
        return ';';
    if (value == "space")
        return ' ';
    if (value == "pipe")
        return '|';
    if (value == "colon")
        return ':';
    // Another single character stands for itself. A longer unknown word gives a tab, and so does
    // an empty value, which is what a literal tab becomes once trimmed.
    return value.size() == 1 ? value[0] : '\t';
}

std::string deckTopic(std::string deck)
{
    std::string out;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        // "A::B" becomes "A / B": the extra step of i skips the second colon. A single colon is
        // copied as it is.
        if (deck.compare(i, 2, "::") == 0) {
            out += " / ";
            ++i;
        } else {
            out += deck[i];
        }
    }
    return out;
}

// Every row of a table with all its cells, the separator found as
// readDelimitedRows finds it. Throws ImportError for text it refuses.
Rows tableRows(std::string_view bytes)
{
    Rows rows;
    const DelimitedOutcome outcome = readDelimitedRows(
        bytes, std::numeric_limits<std::size_t>::max(),
        [&rows](std::vector<std::string>& cells) { rows.push_back(std::move(cells)); });
    // Size has its own message, so it is tested before the general refusal. Throwing discards the
    // rows collected up to then.
    if (outcome.refused == DelimitedRefusal::TooLarge)
        throw ImportError("файл больше, чем может быть любая викторина");
    if (outcome.refused)
        throw ImportError("это не текст: в нём есть нулевые байты или другие управляющие знаки");
    return rows;
}

ImportedTopics readAnki(std::string_view text, const std::string& fileTopic)
{
    std::optional<char> separator;
    bool html = false;
    std::set<std::size_t> notFields;  // 0-based columns of the deck, note type, tags and id
    std::optional<std::size_t> deckColumn;
    // Settings are read only from the unbroken run of "#" lines at the start. Each pass removes
    // one line from the view, and a last line without a line end empties it, so the loop ends.
    while (text.starts_with('#')) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.pop_back();
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // Takes what stands between "#" and the colon: in "#html:true" the colon is at 5, so four
        // characters from 1 give "html".
        const std::string key = asciiLower(line.substr(1, colon - 1));
        const std::string value = line.substr(colon + 1);
        if (key == "separator") {
            separator = separatorNamed(value);
        } else if (key == "html") {
            html = asciiLower(trimmed(value)) == "true";
        } else if (key.ends_with(" column")) {
            const std::string number = trimmed(value);
            // The order of the tests matters: std::stoul is reached only with one to four digits,
            // so it cannot throw, and 0 is refused because subtracting 1 below would wrap around.
            // A column of "3" becomes index 2.
            if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos
                || std::stoul(number) == 0)
                continue;
            const std::size_t column = std::stoul(number) - 1;
            notFields.insert(column);
            if (key == "deck column")
                deckColumn = column;
        }
    }
    // A declared separator is used as it is; without one it has to be found from the text.
    const Rows rows = separator ? splitDelimitedRows(text, *separator) : tableRows(text);
    ImportCollector collector;
    std::size_t media = 0;
    // Captures media by reference, so the count runs over all the records and is reported once at
    // the end.
    const auto field = [&](std::string value) { return html ? textOfHtml(value, media) : value; };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> fields;
        // Removing the special columns moves the real fields to the front: with the deck in column
        // 1, a row of deck, front, back leaves front at 0 and back at 1. Fields after the second
        // are not used.
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!notFields.contains(c))
                fields.push_back(rows[r][c]);
        std::string topic = fileTopic;
        // Looks in the original row, since the deck column was left out of fields. A missing or
        // empty deck falls back to the file's topic, not to the deck of the record before.
        if (deckColumn && *deckColumn < rows[r].size() && !rows[r][*deckColumn].empty())
            topic = deckTopic(rows[r][*deckColumn]);
        collector.add(topic, field(cellOf(fields, 0)), field(cellOf(fields, 1)), "запись " + std::to_string(r + 1));
    }
    if (media > 0)
        collector.note("картинок и звуков не перенесено: " + std::to_string(media));
    return collector.take();
}

}  // namespace

bool isAnkiText(std::string_view bytes)
{
    // The view is a copy, so removing the mark here does not change the caller's; readTableImport
    // removes it again for readAnki.
    if (bytes.starts_with(taskfile::kUtf8Bom))
        bytes.remove_prefix(taskfile::kUtf8Bom.size());
    // substr stops at the end of the text, so input shorter than a header compares unequal instead
    // of throwing.
    return std::any_of(kAnkiHeaders.begin(), kAnkiHeaders.end(),
                       [&](std::string_view header) { return asciiLower(bytes.substr(0, header.size())) == header; });
}

// Goes through the text once, dropping tags, decoding entities and joining runs of white space, so
// "a <b>b</b><br>c" becomes "a b", a line break and "c". mediaDropped is added to, not reset, so
// one counter can serve many fields.
std::string textOfHtml(std::string_view html, std::size_t& mediaDropped)
{
    std::string out;
    const auto space = [&] {
        // Adds no space at the start, after another space or after a line break, so indentation in
        // the markup leaves no trace.
        if (!out.empty() && out.back() != ' ' && out.back() != '\n')
            out += ' ';
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos)
                break;
            std::string tag = asciiLower(html.substr(i + 1, end - i - 1));
            // Cuts off the attributes, leaving "img" of an image tag with a source.
            tag = tag.substr(0, tag.find_first_of(" \t\r\n"));
            if (breaksLine(tag)) {
                // Spaces before the break are removed so that no line ends in one.
                while (!out.empty() && out.back() == ' ')
                    out.pop_back();
                out += '\n';
            }
            if (tag == "img")
                ++mediaDropped;
            i = end + 1;
        } else if (c == '&') {
            const std::size_t end = html.find(';', i);
            const auto decoded = end == std::string_view::npos ? std::nullopt : entity(html.substr(i + 1, end - i - 1));
            if (decoded) {
                if (*decoded == " ")
                    space();
                else
                    out += *decoded;
                i = end + 1;
            } else {
                // An "&" that starts no known entity is kept as text, and reading goes on with the
                // very next character, so nothing up to the ";" is lost.
                out += c;
                ++i;
            }
        } else if (html.compare(i, 7, "[sound:") == 0 && html.find(']', i) != std::string_view::npos) {
            // Reached only when a "]" follows; an unclosed "[sound:" is copied like other text.
            ++mediaDropped;
            i = html.find(']', i) + 1;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space();
            ++i;
        } else {
            // Copying byte by byte keeps UTF-8 whole, because the characters tested above are
            // ASCII and do not occur inside a multi-byte character.
            out += c;
            ++i;
        }
    }
    const std::size_t first = out.find_first_not_of(" \n");
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(" \n") - first + 1);
}

ImportedTopics readTableImport(std::string_view bytes, const std::string& fileTopic)
{
    if (isAnkiText(bytes)) {
        if (bytes.starts_with(taskfile::kUtf8Bom))
            bytes.remove_prefix(taskfile::kUtf8Bom.size());
        return readAnki(bytes, fileTopic);
    }
    const Rows rows = tableRows(bytes);
    if (rows.empty())
        throw ImportError("в файле нет ни одной строки таблицы");
    const std::vector<std::string>& first = rows.front();
    // The first row fixes the layout for the whole table: three or more cells mean topic,
    // question, answer; two mean question, answer.
    const bool threeColumns = first.size() >= 3;
    if (first.size() < 2)
        throw ImportError("в таблице одна колонка, а нужны вопрос и ответ (или тема, вопрос и ответ)");
    // With three columns the topic name and one of the other two are enough, so "Тема", "Слово"
    // and an unknown third name still make a header. With two columns both must match, otherwise
    // the row is read as an item.
    const bool header = threeColumns ? isTopicName(first[0]) && (isQuestionName(first[1]) || isAnswerName(first[2]))
                                     : isQuestionName(first[0]) && isAnswerName(first[1]);
    ImportCollector collector;
    std::string topic = fileTopic;
    // r stays an index into all the rows, so after a header the first item is reported as row 2.
    for (std::size_t r = header ? 1 : 0; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        if (!threeColumns) {
            collector.add(fileTopic, cellOf(row, 0), cellOf(row, 1), rowPlace(r));
            continue;
        }
        // An empty topic cell continues the topic of the rows above, so a table may name each
        // topic once. Rows before the first name go to the file's topic.
        if (!cellOf(row, 0).empty())
            topic = row[0];
        collector.add(topic, cellOf(row, 1), cellOf(row, 2), rowPlace(r));
    }
    return collector.take();
}

}  // namespace trainer
