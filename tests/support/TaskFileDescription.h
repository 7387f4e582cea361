/*
 * Flattens a read task file into text, so that two reads compare as plain strings and a difference
 * shows up as a differing line. Topics come first, then their line numbers, then the notes, each
 * in stored order, so order counts too.
 */
#pragma once

#include "content/TaskFileReader.h"

#include <string>

namespace trainer {

// Everything a read gives, one line per fact, for comparing two reads.
inline std::string describe(const TaskFile& file)
{
    std::string out = file.encoding == TaskFileEncoding::Utf8 ? "utf-8\n" : "windows-1251\n";
    for (std::size_t t = 0; t < file.topics.size(); ++t) {
        const tzadanie& topic = file.topics[t];
        out += "topic [" + topic.name + "] [" + topic.picture + "]\n";
        for (const tvopros& item : topic.items())
            out += "  item [" + item.question + "] [" + item.answer + "]" + (item.used ? " used" : "") + "\n";
    }
    for (const TopicLines& lines : file.lines) {
        out += "lines " + std::to_string(lines.name) + " " + std::to_string(lines.picture) + ":";
        for (const std::size_t line : lines.items)
            out += " " + std::to_string(line);
        out += "\n";
    }
    for (const ReadNote& note : file.notes)
        out += "note " + std::to_string(static_cast<int>(note.kind)) + " line " + std::to_string(note.line) + " ["
               + note.text + "]\n";
    return out;
}

}  // namespace trainer
