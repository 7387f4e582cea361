#pragma once

#include <cstddef>
#include <string>

namespace trainer::bench {

// A well-formed task file of at least `bytes` bytes in the Windows-1251
// code page with CR LF line ends, the same for the same size: topics of 10
// to 255 items with Cyrillic texts somewhat longer than the sample
// quizzes' (questions of one to five words, about one in twelve longer
// than 30 characters, answers of one or two words), some answers holding
// further dashes and some lines without a dash.
std::string generateTaskFile(std::size_t bytes);

}  // namespace trainer::bench
