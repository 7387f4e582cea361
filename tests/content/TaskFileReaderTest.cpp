/*
 * Feeds byte strings, and files written to a temporary folder, to the task file reader and checks
 * the topics, encoding, line numbers, notes and errors that come back. The text is a run of
 * blocks: a name line, a picture line, item lines and a closing "#". Small inputs are checked
 * field by field, many of them from parameter tables, while larger results are compared through
 * describe(). There a full read of the same bytes in memory serves as the reference, against which
 * reads in pieces, from disk and for topics only must agree.
 */
#include "content/TaskFileReader.h"
#include "content/TextCodec.h"
#include "fuzz/ReaderProperties.h"
#include "tests/support/TaskFileDescription.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace trainer {
namespace {

// The two texts of an item and nothing else, so that expected items can be written as plain brace
// lists.
struct Item {
    std::string question;
    std::string answer;
    // Lets the EXPECT_EQ checks compare single items and whole vectors, in which order and count
    // matter too.
    bool operator==(const Item&) const = default;
};

// Copies the texts out of a topic in order and leaves out the used flag, which a test has to check
// for itself.
std::vector<Item> itemsOf(const tzadanie& topic)
{
    std::vector<Item> items;
    for (const tvopros& item : topic.items())
        items.push_back({item.question, item.answer});
    return items;
}

// A block whose only item line is `line`.
std::string blockWithItem(const std::string& line)
{
    return "T\nt.bmp\n" + line + "\n#\n";
}

struct ItemLineCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique within the table and
    // made of letters, digits and underscores only.
    const char* name;
    std::string line;
    Item expected;
};

class ItemLineTest : public ::testing::TestWithParam<ItemLineCase> {};

// Read for authors and for the program alike.
TEST_P(ItemLineTest, splitsAtTheFirstDashAndCutsEachPart)
{
    for (const ReadDetail detail : {ReadDetail::ForAuthors, ReadDetail::TopicsOnly}) {
        SCOPED_TRACE(detail == ReadDetail::ForAuthors ? "for authors" : "topics only");
        const TaskFile file = parseTaskFile(blockWithItem(GetParam().line), detail);
        // The size checks are ASSERTs because the lines below index the vectors. A failed one
        // leaves the test at once, so the second detail level is then not tried.
        ASSERT_EQ(file.topics.size(), 1u);
        ASSERT_EQ(file.topics[0].items().size(), 1u);
        EXPECT_EQ(itemsOf(file.topics[0])[0], GetParam().expected);
        EXPECT_FALSE(file.topics[0].items()[0].used);
    }
}

// 30 characters is the most that either part of an item keeps. k30 just fits, and k31 differs from
// it only by a final "z", so cutting k31 must give k30 back.
const std::string k30(30, 'q');
const std::string k31 = k30 + "z";
// Puts the dash far beyond the 30 kept characters. A reader that cut the line first and looked for
// the dash afterwards would find none and take the text as an answer.
const std::string k300(300, 'x');

// The first dash splits and is dropped, so "a-b-c" gives "a" and "b-c". A line with no dash is an
// answer with an empty question. Spaces are kept, which is why "# " and " #" are items and do not
// close the block. In the last case 31 bytes are cut to 30 characters, which take 60 bytes once
// decoded to UTF-8, so the limit cannot be counted in decoded bytes.
INSTANTIATE_TEST_SUITE_P(
    Reader, ItemLineTest,
    ::testing::Values(
        ItemLineCase{"plain", "one-two", {"one", "two"}},
        ItemLineCase{"furtherDashesBelongToTheAnswer", "a-b-c", {"a", "b-c"}},
        ItemLineCase{"leadingDash", "-x", {"", "x"}},
        ItemLineCase{"trailingDash", "x-", {"x", ""}},
        ItemLineCase{"noDash", "abc", {"", "abc"}},
        ItemLineCase{"emptyLine", "", {"", ""}},
        ItemLineCase{"oneCharacter", "a", {"", "a"}},
        ItemLineCase{"dashAlone", "-", {"", ""}},
        ItemLineCase{"oneCharacterEachSide", "a-b", {"a", "b"}},
        ItemLineCase{"oneCyrillicCharacter", "\xE6", {"", "ж"}},
        ItemLineCase{"notTrimmed", " a - b ", {" a ", " b "}},
        ItemLineCase{"hashWithSpaceIsAnItem", "# ", {"", "# "}},
        ItemLineCase{"spaceBeforeHashIsAnItem", " #", {"", " #"}},
        ItemLineCase{"thirtyCharactersStayWhole", k30 + "-" + k30, {k30, k30}},
        ItemLineCase{"thirtyOneCharactersAreCut", k31 + "-" + k31, {k30, k30}},
        ItemLineCase{"dashFarIntoTheLineStillSplits", k300 + "-a", {std::string(30, 'x'), "a"}},
        ItemLineCase{"windows1251CutCountsCharacters", std::string(31, '\xE0') + "-b",
                     {text::decodeWindows1251(std::string(30, '\xE0')), "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskFileReader, readsBlocksInFileOrder)
{
    const TaskFile file = parseTaskFile("First\nf.bmp\nq1-a1\nq2-a2\n#\nSecond\nsub\\s.bmp\n#\n");
    ASSERT_EQ(file.topics.size(), 2u);
    EXPECT_EQ(file.topics[0].name, "First");
    EXPECT_EQ(file.topics[0].picture, "f.bmp");
    EXPECT_EQ(itemsOf(file.topics[0]), (std::vector<Item>{{"q1", "a1"}, {"q2", "a2"}}));
    EXPECT_EQ(file.topics[1].name, "Second");
    // The backslash is kept as written; the reader does not turn it into another separator.
    EXPECT_EQ(file.topics[1].picture, "sub\\s.bmp");
    EXPECT_TRUE(file.topics[1].items().empty());  // a block whose third line is "#"
    EXPECT_TRUE(file.notes.empty());
    ASSERT_EQ(file.lines.size(), 2u);
    EXPECT_EQ(file.lines[0].name, 1u);
    EXPECT_EQ(file.lines[0].picture, 2u);
    EXPECT_EQ(file.lines[0].items, (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(file.lines[1].name, 6u);
}

// The 30-character limit belongs to items alone: a name of 100 characters and a picture of 104
// come back uncut.
TEST(TaskFileReader, nameAndPictureAreStoredWhole)
{
    const std::string longName(100, 'n');
    const TaskFile file = parseTaskFile(longName + "\n" + longName + ".bmp\n#\n");
    ASSERT_EQ(file.topics.size(), 1u);
    EXPECT_EQ(file.topics[0].name, longName);
    EXPECT_EQ(file.topics[0].picture, longName + ".bmp");
}

struct SameTopicsCase {
    const char* name;
    std::string bytes;
};

class SameTopicsTest : public ::testing::TestWithParam<SameTopicsCase> {};

// Each of these spellings reads exactly like the plain LF file.
TEST_P(SameTopicsTest, readsLikeThePlainFile)
{
    const std::string plain = "Topic\np.bmp\nq1-a1\nq2-a2\n#\nNext\nn.bmp\nx-y\n#\n";
    // The plain text is parsed here as well, not spelled out as expected values, so this test
    // shows only that the spellings agree. What the topics should hold is checked by
    // readsBlocksInFileOrder.
    const TaskFile expected = parseTaskFile(plain);
    const TaskFile actual = parseTaskFile(GetParam().bytes);
    ASSERT_EQ(actual.topics.size(), expected.topics.size());
    for (std::size_t i = 0; i < expected.topics.size(); ++i) {
        EXPECT_EQ(actual.topics[i].name, expected.topics[i].name);
        EXPECT_EQ(actual.topics[i].picture, expected.topics[i].picture);
        EXPECT_EQ(itemsOf(actual.topics[i]), itemsOf(expected.topics[i]));
    }
    // None of these spellings is worth a note. A last "#" without a line end still closes its
    // block, unlike a block with no "#" at all.
    EXPECT_TRUE(actual.notes.empty());
}

// A CR directly before LF belongs to the line end, and the two kinds of line end may be mixed in
// one file. Byte 0x1A ends the text, so the complete block after it in ctrlZEndsTheFile must not
// appear as a third topic.
INSTANTIATE_TEST_SUITE_P(
    Reader, SameTopicsTest,
    ::testing::Values(
        SameTopicsCase{"crLf", "Topic\r\np.bmp\r\nq1-a1\r\nq2-a2\r\n#\r\nNext\r\nn.bmp\r\nx-y\r\n#\r\n"},
        SameTopicsCase{"noFinalLineEnd", "Topic\np.bmp\nq1-a1\nq2-a2\n#\nNext\nn.bmp\nx-y\n#"},
        SameTopicsCase{"mixedLineEnds", "Topic\r\np.bmp\nq1-a1\r\nq2-a2\n#\r\nNext\nn.bmp\r\nx-y\n#"},
        SameTopicsCase{"ctrlZEndsTheFile", "Topic\np.bmp\nq1-a1\nq2-a2\n#\nNext\nn.bmp\nx-y\n#\n\x1A" "Ignored\ni.bmp\n#\n"},
        SameTopicsCase{"blankLinesAfterTheLastBlock", "Topic\np.bmp\nq1-a1\nq2-a2\n#\nNext\nn.bmp\nx-y\n#\n\n\r\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskFileReader, lastBlockWithoutHashEndsAtTheEndOfTheFile)
{
    const TaskFile file = parseTaskFile("A\na.bmp\nq-a\n#\nB\nb.bmp\nq1-a1\nq2-a2\n");
    ASSERT_EQ(file.topics.size(), 2u);
    EXPECT_EQ(itemsOf(file.topics[1]), (std::vector<Item>{{"q1", "a1"}, {"q2", "a2"}}));
    ASSERT_EQ(file.notes.size(), 1u);
    EXPECT_EQ(file.notes[0].kind, ReadNote::Kind::BlockClosedByEnd);
    EXPECT_EQ(file.notes[0].line, 8u);  // the file's last line
}

// A name alone is enough to make a topic. Its missing picture reads as empty text, and the topic
// has no items.
TEST(TaskFileReader, blockCutShortAfterItsNameKeepsTheName)
{
    const TaskFile file = parseTaskFile("Only a name");
    ASSERT_EQ(file.topics.size(), 1u);
    EXPECT_EQ(file.topics[0].name, "Only a name");
    EXPECT_EQ(file.topics[0].picture, "");
    EXPECT_TRUE(file.topics[0].items().empty());
    EXPECT_EQ(file.lines[0].picture, 1u);  // the missing line counts as the last one
}

TEST(TaskFileReader, emptyFileGivesNoTopics)
{
    // The literal is split after \x1A because the "A" that follows is a hexadecimal digit and
    // would otherwise be taken into the escape. With 0x1A as the first byte, nothing of the block
    // behind it is read.
    for (const std::string bytes : {"", "\n\n", "\x1A" "A\na.bmp\n#\n"}) {
        const TaskFile file = parseTaskFile(bytes);
        EXPECT_TRUE(file.topics.empty()) << bytes;
        EXPECT_TRUE(file.notes.empty()) << bytes;
    }
}

// Only empty lines at the very end start no topic; empty lines between
// blocks, with text after them, are the next block's first lines: its
// name, its picture, then empty items.
struct BlankLinesCase {
    const char* name;
    // Goes between the "#" of the first block and the line "B", so each line end in it adds one
    // empty line at the start of the second block.
    std::string between;
    std::string name2;
    std::string picture2;
    std::vector<Item> items2;
    std::vector<std::size_t> itemLines2;
};

class BlankLinesTest : public ::testing::TestWithParam<BlankLinesCase> {};

TEST_P(BlankLinesTest, blankLinesBetweenBlocksAreTheNextBlocksFirstLines)
{
    const BlankLinesCase& c = GetParam();
    const std::string bytes = "A\na.bmp\nq-a\n#\n" + c.between + "B\nq-a\n#\n\n\n";
    const TaskFile file = parseTaskFile(bytes);
    ASSERT_EQ(file.topics.size(), 2u);
    EXPECT_EQ(itemsOf(file.topics[0]), (std::vector<Item>{{"q", "a"}}));
    EXPECT_EQ(file.topics[1].name, c.name2);
    EXPECT_EQ(file.topics[1].picture, c.picture2);
    EXPECT_EQ(itemsOf(file.topics[1]), c.items2);
    EXPECT_EQ(file.lines[1].name, 5u);
    EXPECT_EQ(file.lines[1].items, c.itemLines2);
    EXPECT_TRUE(file.notes.empty());

    // A topics-only read gives no line numbers and no notes, so both are cleared from the full
    // result before the two are compared.
    TaskFile expected = file;
    expected.lines.clear();
    expected.notes.clear();
    EXPECT_EQ(describe(parseTaskFile(bytes, ReadDetail::TopicsOnly)), describe(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Reader, BlankLinesTest,
    ::testing::Values(
        BlankLinesCase{"one", "\r\n", "", "B", {{"q", "a"}}, {7}},
        BlankLinesCase{"two", "\n\n", "", "", {{"", "B"}, {"q", "a"}}, {7, 8}},
        BlankLinesCase{"three", "\n\r\n\n", "", "", {{"", ""}, {"", "B"}, {"q", "a"}}, {7, 8, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskFileReader, manyItemsAreAllKept)
{
    std::string bytes = "Big\nb.bmp\n";
    for (int i = 0; i < 300; ++i)
        bytes += "q" + std::to_string(i) + "-a" + std::to_string(i) + "\n";
    bytes += "#\n";
    const TaskFile file = parseTaskFile(bytes);
    ASSERT_EQ(file.topics.size(), 1u);
    ASSERT_EQ(file.topics[0].items().size(), 300u);
    EXPECT_EQ(file.topics[0].items()[299].answer, "a299");
}

TEST(TaskFileReader, notesWhatWasCutWithItsLine)
{
    const TaskFile file = parseTaskFile("T\nt.bmp\nshort-a\n" + k30 + "QQ-" + k30 + "AA\n#\n");
    ASSERT_EQ(file.notes.size(), 2u);
    EXPECT_EQ(file.notes[0].kind, ReadNote::Kind::TextCut);
    EXPECT_EQ(file.notes[0].line, 4u);
    EXPECT_EQ(file.notes[0].text, "QQ");
    EXPECT_EQ(file.notes[1].text, "AA");
}

TEST(TaskFileReader, windows1251FileIsDecoded)
{
    // "Столицы" / "Россия-Москва" in Windows-1251.
    const TaskFile file = parseTaskFile("\xD1\xF2\xEE\xEB\xE8\xF6\xFB\n1.bmp\n\xD0\xEE\xF1\xF1\xE8\xFF-\xCC\xEE\xF1\xEA\xE2\xE0\n#\n");
    // 0xD1 could begin a two-byte UTF-8 character, but the 0xF2 after it cannot continue one, so
    // the bytes are not UTF-8.
    EXPECT_EQ(file.encoding, TaskFileEncoding::Windows1251);
    ASSERT_EQ(file.topics.size(), 1u);
    EXPECT_EQ(file.topics[0].name, "Столицы");
    EXPECT_EQ(itemsOf(file.topics[0]), (std::vector<Item>{{"Россия", "Москва"}}));
}

TEST(TaskFileReader, windows1251CyrillicIsNotMistakenForUtf8)
{
    // The whole Cyrillic alphabet of the code page as a topic name.
    std::string line;
    // Gives the 64 letters that lie in one run; the two added below have codes outside it. No byte
    // of the run can continue a UTF-8 character, since those bytes lie between 0x80 and 0xBF. The
    // counter is an int because an unsigned char could never pass 0xFF and the loop would not end.
    for (int c = 0xC0; c <= 0xFF; ++c)
        line += static_cast<char>(c);
    line += "\xA8\xB8";  // Ё ё
    const TaskFile file = parseTaskFile(line + "\nt.bmp\n#\n");
    EXPECT_EQ(file.encoding, TaskFileEncoding::Windows1251);
    ASSERT_EQ(file.topics.size(), 1u);
    EXPECT_EQ(file.topics[0].name,
              "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё");
}

TEST(TaskFileReader, utf8FileIsReadAsUtf8AndCutByCharacters)
{
    // The first 30 characters are "Ж" and 29 times "x", which take 31 bytes in UTF-8. A cut
    // counted in bytes would lose the last "x"; a cut by characters removes exactly "ЯЯ".
    const std::string longAnswer = "Ж" + std::string(29, 'x') + "ЯЯ";
    // Run without and with a byte order mark. The mark must not become part of the name, which is
    // compared whole below.
    for (const std::string prefix : {"", "\xEF\xBB\xBF"}) {
        const TaskFile file = parseTaskFile(prefix + "Тема\nт.bmp\nвопрос-" + longAnswer + "\n#\n");
        EXPECT_EQ(file.encoding, TaskFileEncoding::Utf8);
        ASSERT_EQ(file.topics.size(), 1u);
        EXPECT_EQ(file.topics[0].name, "Тема");
        EXPECT_EQ(file.topics[0].items()[0].question, "вопрос");
        EXPECT_EQ(file.topics[0].items()[0].answer, "Ж" + std::string(29, 'x'));
        ASSERT_EQ(file.notes.size(), 1u);
        EXPECT_EQ(file.notes[0].text, "ЯЯ");
    }
}

TEST(TaskFileReader, undefinedWindows1251ByteBecomesReplacementAndLineSurvives)
{
    // 0x98 has no character in Windows-1251, and standing alone it is not valid UTF-8 either. The
    // literal is split because "b" is a hexadecimal digit and would be read into the escape.
    const TaskFile file = parseTaskFile("T\nt.bmp\na\x98" "b-c\n#\n");
    EXPECT_EQ(file.encoding, TaskFileEncoding::Windows1251);
    // The three bytes are U+FFFD in UTF-8. One replacement stands for the one bad byte, and the
    // letters on both sides of it and the split at the dash are unaffected.
    EXPECT_EQ(file.topics[0].items()[0].question, "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(file.topics[0].items()[0].answer, "c");
    ASSERT_EQ(file.notes.size(), 1u);
    EXPECT_EQ(file.notes[0].kind, ReadNote::Kind::UndecodableByte);
    EXPECT_EQ(file.notes[0].line, 3u);
}

TEST(TaskFileReader, everyTextIsValidUtf8WhateverTheBytes)
{
    std::string bytes = "T\n";
    // Puts nearly every byte value into the picture line. LF is left out because it would end that
    // line, and 0x1A because it would end the text before the item below was reached.
    for (int c = 1; c < 256; ++c)
        if (c != '\n' && c != 0x1A)
            bytes += static_cast<char>(c);
    // Adds an item with bytes that are malformed as UTF-8 on both sides of the dash, so that
    // question and answer are tested as well as the picture.
    bytes += "\n\xFF\xFE-\xC3\n#\n";
    const TaskFile file = parseTaskFile(bytes);
    for (const tzadanie& topic : file.topics) {
        EXPECT_TRUE(text::isValidUtf8(topic.name));
        EXPECT_TRUE(text::isValidUtf8(topic.picture));
        for (const tvopros& item : topic.items()) {
            EXPECT_TRUE(text::isValidUtf8(item.question));
            EXPECT_TRUE(text::isValidUtf8(item.answer));
        }
    }
}

struct PiecesCase {
    const char* name;
    std::string bytes;
    TaskFileEncoding encoding;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// PiecesCase. It makes a failure show the case's name in place of a dump of the object.
void PrintTo(const PiecesCase& piecesCase, std::ostream* out)
{
    *out << piecesCase.name;
}

class PiecesTest : public ::testing::TestWithParam<PiecesCase> {};

// A file is read through a buffer, so a line end, a byte order mark, a
// character or a cut can fall between two pieces.
TEST_P(PiecesTest, readsAlikeInPiecesOfAnySize)
{
    const TaskFile file = parseTaskFile(GetParam().bytes);
    EXPECT_EQ(file.encoding, GetParam().encoding);
    const std::string whole = describe(file);
    // Pieces of one byte put a boundary between every two bytes, inside each CR LF pair, byte
    // order mark and two-byte character. The longer pieces move the boundaries to other places, up
    // to nine bytes apart.
    for (std::size_t pieceSize = 1; pieceSize <= 9; ++pieceSize)
        EXPECT_EQ(describe(parseTaskFileInPieces(GetParam().bytes, pieceSize)), whole) << "pieces of " << pieceSize;
}

// The undefined byte is the 30th character of the question and so the last one kept, with two more
// cut behind it. The answer has 40 characters and loses 10. Decoding and cutting thus meet at the
// same place.
const std::string kCut1251 = std::string(29, '\xE0') + "\x98\xE1\xE2-" + std::string(40, '\xE3');
// Here the question keeps 29 times "x" and "ж" and loses "зи"; the answer keeps "ё" and 29 times
// "y" and loses two. The question's cut falls between two-byte characters.
const std::string kCutUtf8 = "Тема\nт.bmp\n" + std::string(29, 'x') + "жзи-ё" + std::string(31, 'y') + "\n#\n";

// Text of ASCII alone counts as Windows-1251 unless a byte order mark comes first. The mark does
// not settle it: bytes after it that are not UTF-8 make the file Windows-1251 again. One bad byte
// at the very end, or a character left incomplete there, changes the encoding of the whole file,
// including text that had looked like UTF-8 until then.
INSTANTIATE_TEST_SUITE_P(
    Reader, PiecesTest,
    ::testing::Values(
        PiecesCase{"crLfBlocks", "Topic\r\np.bmp\r\nq1-a1\r\n\r\n#\r\nNext\r\nn.bmp\r\nx-y\r\n#\r\n", TaskFileEncoding::Windows1251},
        PiecesCase{"loneCrStaysInItsLine", "T\rU\nt.bmp\r\r\nq\r-a\r\n#\n\r", TaskFileEncoding::Windows1251},
        PiecesCase{"windows1251CutsAndAnUndefinedByte", "T\x98\nt.bmp\n" + kCut1251 + "\n" + kCut1251 + "\n", TaskFileEncoding::Windows1251},
        PiecesCase{"utf8CutsWithABom", "\xEF\xBB\xBF" + kCutUtf8, TaskFileEncoding::Utf8},
        PiecesCase{"utf8CutsWithoutABom", kCutUtf8, TaskFileEncoding::Utf8},
        PiecesCase{"utf8UntilALateByteMakesItWindows1251", kCutUtf8 + kCutUtf8 + "\xFF\n", TaskFileEncoding::Windows1251},
        PiecesCase{"utf8CharacterCutShortAtTheEnd", kCutUtf8 + "\xD0", TaskFileEncoding::Windows1251},
        PiecesCase{"bomThenAsciiOnly", "\xEF\xBB\xBFT\nt.bmp\nq-a\n#\n", TaskFileEncoding::Utf8},
        PiecesCase{"bomThenWindows1251", "\xEF\xBB\xBF\xD2\xE5\xEC\xE0\nt.bmp\n#\n", TaskFileEncoding::Windows1251},
        PiecesCase{"bomAloneAndCtrlZInsideIt", "\xEF\xBB\x1A\xBF", TaskFileEncoding::Windows1251},
        PiecesCase{"ctrlZEndsTheText", "A\na.bmp\nq-a\r\x1A\n#\nB\n", TaskFileEncoding::Windows1251},
        PiecesCase{"emptyLinesBeforeAndAfterBlocks", "\n\r\nq-a\n#\n\n\n#\n\n\r\n\n", TaskFileEncoding::Windows1251},
        PiecesCase{"blockCutShortAfterItsName", "A\na.bmp\n#\nOnly a name", TaskFileEncoding::Windows1251},
        PiecesCase{"lastBlockWithoutHash", "A\na.bmp\nq-a\n\n\n", TaskFileEncoding::Windows1251},
        PiecesCase{"hashLikeLines", "A\na.bmp\n# \n #\n-#\n#-\n#\r\n", TaskFileEncoding::Windows1251}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskFileReader, topicsOnlyReadGivesTheSameTopicsAndNothingElse)
{
    // The first text has an undefined byte, cut items and a last block without "#"; the second is
    // UTF-8 with cuts. Both therefore give notes in a full read.
    for (const std::string& bytes : {"T\x98\nt.bmp\n" + kCut1251 + "\n#\nU\nu.bmp\nq-a\n", kCutUtf8}) {
        const TaskFile full = parseTaskFile(bytes);
        TaskFile topicsOnly = parseTaskFile(bytes, ReadDetail::TopicsOnly);
        // Without notes and topics in the full read, the comparison below would prove little, so
        // their presence is checked first.
        ASSERT_FALSE(full.notes.empty());
        ASSERT_FALSE(full.topics.empty());
        TaskFile expected = full;
        expected.lines.clear();
        expected.notes.clear();
        EXPECT_EQ(describe(topicsOnly), describe(expected));
    }
}

// The items of a quiz read for the program are kept encoded in blocks of
// memory shared by all its topics; items on either side of every block's
// end, in topics that cross one, in copies of the topics that outlive the
// read, are all kept.
TEST(TaskFileReader, topicsOnlyReadKeepsEveryItemOfALargeQuiz)
{
    std::string bytes;
    for (const char* topic : {"A", "B", "C"}) {
        bytes += std::string(topic) + "\n" + topic + ".bmp\n";
        // Lengths follow different remainders, so items of many sizes meet the block ends. Item 0
        // is "a0", an answer without a dash, and item 1 is "1q-a1". Item 29 has the question "29"
        // and 29 times "q", 31 characters in all, so it is also cut.
        for (std::size_t item = 0; item < 30000; ++item) {
            const std::string number = std::to_string(item);
            if (item % 7 == 0)
                bytes += std::string(1 + item % 30, 'a') + number + "\n";
            else
                bytes += number + std::string(item % 31, 'q') + "-" + std::string(item % 29, 'a') + number + "\n";
        }
        bytes += "#\n";
    }
    ASSERT_GT(bytes.size(), 3u * 1024 * 1024) << "fills several of the largest blocks";
    TaskFile expected = parseTaskFile(bytes);
    expected.lines.clear();
    expected.notes.clear();

    // Filled from a result that is destroyed at the end of the inner scope, before anything is
    // compared. If the copied topics did not keep the shared memory alive, describe() would read
    // freed memory. Its lines and notes stay empty, as they are in the expected result.
    TaskFile fromCopies;
    {
        const TaskFile topicsOnly = parseTaskFile(bytes, ReadDetail::TopicsOnly);
        fromCopies.encoding = topicsOnly.encoding;
        fromCopies.topics = topicsOnly.topics;
    }
    EXPECT_EQ(describe(fromCopies), describe(expected));
}

// GoogleTest builds a new fixture object for each test, so each one has its own folder_ and the
// tests can reuse the name 1.txt.
class TaskFileOnDisk : public ::testing::Test {
protected:
    trainer::testing::TemporaryFolder folder_;
};

TEST_F(TaskFileOnDisk, readsTheFileAtThePath)
{
    const auto path = folder_ / "1.txt";
    // The stream is a temporary that is closed at the end of this statement, so the bytes are in
    // the file before it is read. Binary mode keeps the line ends exactly as written.
    std::ofstream(path, std::ios::binary) << "T\nt.bmp\nq-a\n#\r\n";
    const TaskFile file = readTaskFile(path.string());
    ASSERT_EQ(file.topics.size(), 1u);
    EXPECT_EQ(file.topics[0].items()[0].answer, "a");
}

TEST_F(TaskFileOnDisk, missingFileIsFileNotFound)
{
    // The error must arrive as a TaskFileError. If the call returns normally, FAIL() ends the
    // test, so a missing exception cannot pass unnoticed.
    try {
        readTaskFile((folder_ / "1.txt").string());
        FAIL() << "no error";
    } catch (const TaskFileError& error) {
        EXPECT_STREQ(error.what(), "File not found");
        EXPECT_EQ(error.code(), ENOENT);
    }
}

TEST_F(TaskFileOnDisk, unreadableFileIsAnIoErrorWithItsCode)
{
    // A folder in place of the file opens but cannot be read, even for root.
    std::filesystem::create_directories(folder_ / "1.txt");
    try {
        readTaskFile((folder_ / "1.txt").string());
        FAIL() << "no error";
    } catch (const TaskFileError& error) {
        // The code is the system's own error number, and the message is built from it: with EISDIR
        // at 21, as on Linux, it reads "I/O error 21".
        EXPECT_EQ(error.code(), EISDIR);
        EXPECT_EQ(std::string(error.what()), "I/O error " + std::to_string(EISDIR));
    }
}

TEST_F(TaskFileOnDisk, fileOneByteOverTheLimitIsRefusedUnread)
{
    const auto path = folder_ / "1.txt";
    std::ofstream(path) << "T\nt.bmp\n";
    // 64 MiB and one byte; sparse, so it takes no disk space.
    std::filesystem::resize_file(path, std::uintmax_t(64) * 1024 * 1024 + 1);
    try {
        readTaskFile(path.string());
        FAIL() << "no error";
    } catch (const TaskFileError& error) {
        // The size of 67,108,865 bytes is reported like a failed read, with EFBIG as its code, and
        // not as a text that happens to be malformed.
        EXPECT_EQ(error.code(), EFBIG);
        EXPECT_EQ(std::string(error.what()), "I/O error " + std::to_string(EFBIG));
    }
}

TEST_F(TaskFileOnDisk, forbiddenFileIsAccessDenied)
{
    const auto path = folder_ / "1.txt";
    std::ofstream(path) << "T\nt.bmp\n#\n";
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // Root can read a file whatever its permission bits say, so whether the ban works is found by
    // trying to open the file. Where it still opens, the test is skipped, as no error could be
    // expected.
    if (std::ifstream(path).good())
        GTEST_SKIP() << "this user may read any file (root)";
    try {
        readTaskFile(path.string());
        FAIL() << "no error";
    } catch (const TaskFileError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
}

// Larger than the reader's buffer, with lines across its edges, in both
// encodings and in UTF-8 that proves not to be UTF-8 only far into the file.
TEST_F(TaskFileOnDisk, readsAFileLargerThanItsBufferAsItsBytes)
{
    std::string windows1251;
    std::string utf8;
    for (int block = 0; block < 300; ++block) {
        const std::string number = std::to_string(block);
        windows1251 += "\xD2\xE5\xEC\xE0 " + number + "\r\nt" + number + ".bmp\r\n";
        utf8 += "Тема " + number + "\nт" + number + ".bmp\n";
        for (int item = 0; item < 20; ++item) {
            // Questions grow from 0 to 57 characters in steps of 3, so those from item 11 on, with
            // 33 or more, are cut. The changing lengths also move the line ends about within the
            // file.
            windows1251 += std::string(static_cast<std::size_t>(item * 3), '\xE6') + "-" + std::string(25, '\xE7') + "\r\n";
            utf8 += std::string(static_cast<std::size_t>(item * 3), 'q') + "ж-ё" + std::string(20, 'z') + "\n";
        }
        // Blocks 0, 100 and 200 get one more item of 70,000 bytes, longer than 64 KiB, so a single
        // line spans more than one such stretch of the file. It has no dash and is read as an
        // answer cut to 30 characters.
        windows1251 += block % 100 == 0 ? std::string(70000, '\xE8') + "\r\n#\r\n" : "#\r\n";
        utf8 += "#\n";
    }
    ASSERT_GT(windows1251.size(), 3u * 64 * 1024);
    ASSERT_GT(utf8.size(), 3u * 64 * 1024);
    // The added lines form one more block whose name is the byte 0xFF, which UTF-8 never uses.
    // That gives 301 topics and makes the whole file Windows-1251, though the 300 blocks before it
    // are valid UTF-8.
    const std::string notUtf8 = utf8 + "\xFF\nt.bmp\n#\n";
    struct Case {
        std::string bytes;
        TaskFileEncoding encoding;
        std::size_t topics;
    };
    for (const Case& expected : {Case{windows1251, TaskFileEncoding::Windows1251, 300},
                                 Case{utf8, TaskFileEncoding::Utf8, 300},
                                 Case{notUtf8, TaskFileEncoding::Windows1251, 301}}) {
        const std::string& bytes = expected.bytes;
        const auto path = folder_ / "1.txt";
        // Opening the stream empties the file left by the case before, and the temporary closes it
        // again before the reads below.
        std::ofstream(path, std::ios::binary) << bytes;
        const TaskFile file = readTaskFile(path.string());
        EXPECT_EQ(file.encoding, expected.encoding);
        EXPECT_EQ(file.topics.size(), expected.topics);
        // The same bytes parsed in memory are the reference, once for each detail level, so a byte
        // lost or doubled where the buffer is refilled would show as a difference.
        EXPECT_EQ(describe(file), describe(parseTaskFile(bytes)));
        EXPECT_EQ(describe(readTaskFile(path.string(), ReadDetail::TopicsOnly)),
                  describe(parseTaskFile(bytes, ReadDetail::TopicsOnly)));
    }
}

}  // namespace
}  // namespace trainer
