#pragma once

#include <string>
#include <string_view>

namespace trainer {

// A name for a picture file copied into a quiz's picture folder, made from
// the name `utf8` it had (valid UTF-8, without folders): one that Linux
// and Windows both take as an ordinary file name and that a task file in
// Windows-1251 can name. Characters Windows forbids in names, control
// characters and characters Windows-1251 lacks become "_"; spaces and dots
// at the end go; a name Windows keeps for a device (CON, NUL, COM1, …,
// with any extension) gets a "_" in front; a name too long is shortened
// before its extension. Never empty.
std::string safePictureFileName(std::string_view utf8);

// `name` with " (n)" put before its extension: "кот.png", 2 -> "кот (2).png".
std::string numberedFileName(std::string_view name, int n);

}  // namespace trainer
