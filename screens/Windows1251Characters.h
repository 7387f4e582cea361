#pragma once

#include <QString>

namespace trainer {

// What a text becomes when the characters Windows-1251 lacks are replaced
// so that a file can stay in that code page: a letter with accents becomes
// the same letter without them (é → e, ü → u), an accent that stands alone
// goes, and any other character becomes "?". Characters of the code page
// stay as they are.
QString withWindows1251Characters(const QString& text);

// What withWindows1251Characters puts in place of one character the code
// page lacks: a letter, "?", or nothing.
QString windows1251Replacement(const QString& character);

}  // namespace trainer
