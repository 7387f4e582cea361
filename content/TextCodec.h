#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// Text conversions between the task file's code pages and the UTF-8 the
// program holds its texts in.
namespace text {

// Decodes Windows-1251 bytes to UTF-8. The one byte the code page leaves
// undefined (0x98) becomes U+FFFD; its offsets in `bytes` are appended to
// `undecodable` when given.
std::string decodeWindows1251(std::string_view bytes, std::vector<std::size_t>* undecodable = nullptr);

// Decodes Windows-1251 bytes as decodeWindows1251 does and appends the text
// to `out`.
void appendWindows1251(std::string& out, std::string_view bytes, std::vector<std::size_t>* undecodable = nullptr);

// True when Windows-1251 `bytes` decode, as decodeWindows1251 decodes
// them, to the UTF-8 text `utf8`.
bool decodesTo(std::string_view bytes, std::string_view utf8);

// True when `bytes` hold a byte the code page leaves undefined.
bool hasUndecodableWindows1251(std::string_view bytes);

// The Windows-1251 bytes of a UTF-8 text, or nothing when the text holds a
// character the code page lacks or is not valid UTF-8.
std::optional<std::string> encodeWindows1251(std::string_view utf8);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The length in bytes of the first `characters` characters of valid UTF-8
// text, or of the whole text when it is shorter.
std::size_t utf8PrefixLength(std::string_view utf8, std::size_t characters);

// Number of characters in valid UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

// Lower-case form of valid UTF-8 text for matching names: Latin and Cyrillic
// capitals are folded, everything else is kept.
std::string foldCase(std::string_view utf8);

}  // namespace text
}  // namespace trainer
