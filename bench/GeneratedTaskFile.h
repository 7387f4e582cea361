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

// The items of the large quiz file.
inline constexpr std::size_t kLargeFileItems = 100000;
// The characters of the large quiz file's longest line.
inline constexpr std::size_t kLargeFileLongLine = 3000000;
// How many pictures the large quiz file names, in turn:
// topic0001.bmp to topic0010.bmp.
inline constexpr int kLargeFilePictures = 10;

// The large quiz file, about 14 MB in the Windows-1251 code page with CR LF
// line ends, the same every time: kLargeFileItems items in 400 topics of
// 250, most questions and many answers longer than 30 characters, and one
// item line of kLargeFileLongLine characters in the middle of the file.
std::string generateLargeTaskFile();

}  // namespace trainer::bench
