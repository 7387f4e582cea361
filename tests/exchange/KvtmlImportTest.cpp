/*
 * Checks how vocabulary files in the KVTML format become quiz topics. Strings built in the code go
 * straight to readKvtml, while files on disk pass through openImport and then importTopics. The
 * outcome is compared in parts: topics with their question and answer pairs, entries left out, and
 * notes. Input that cannot be read has to end in an ImportError, and for oversized input the rise
 * in memory is bounded too. The last two tests read an installed system folder and skip themselves
 * when it is absent.
 */
#include "exchange/KvtmlImport.h"
#include "exchange/QuizImport.h"

#include "tests/robustness/PeakMemory.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace trainer {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;
using Topics = std::vector<std::pair<std::string, Items>>;

// Reduces the result to nested pairs, so that one EXPECT_EQ compares names, texts and their order
// at once. Left-out entries and notes are dropped here and need their own checks.
Topics topicsOf(const ImportedTopics& imported)
{
    Topics topics;
    for (const DocumentTopic& topic : imported.topics) {
        Items items;
        for (const DocumentItem& item : topic.items)
            items.emplace_back(item.question(), item.answer());
        topics.emplace_back(topic.name, items);
    }
    return topics;
}

// Numbers the translations 0, 1 and 2 to match the identifiers in kMadeFile. The texts are pasted
// in unescaped, so a caller must pass valid XML text, such as "&amp;" for "&". `extra` lands
// inside the first translation, after its text.
std::string entry(int id, const std::string& en, const std::string& ru, const std::string& de,
                  const std::string& extra = {})
{
    return "<entry id=\"" + std::to_string(id) + "\"><translation id=\"0\"><text>" + en + "</text>" + extra
           + "</translation><translation id=\"1\"><text>" + ru + "</text></translation><translation id=\"2\"><text>"
           + de + "</text></translation></entry>\n";
}

// Three languages, a lesson with a lesson inside it, an entry in no lesson
// (a word type does not count), pictures and a sound, a text with "-".
const std::string kMadeFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
    "<kvtml version=\"2.0\"><information><title>t</title></information>\n"
    "<identifiers><identifier id=\"0\"><name>English</name><locale>en</locale></identifier>"
    "<identifier id=\"1\"><name>Русский</name></identifier><identifier id=\"2\"><locale>de</locale></identifier>"
    "</identifiers>\n<entries>\n"
    + entry(0, "cat", "кошка", "Katze", "<image>cat.png</image>") + entry(1, " dog ", "собака &amp; пёс", "Hund")
    + entry(2, "sun", "солнце", "Sonne") + entry(3, "T-shirt", "футболка", "T-Shirt")
    + entry(4, "house", "дом", "Haus", "<sound>h.ogg</sound>")
    + "</entries>\n<lessons><container><name>Animals</name><entry id=\"1\"/><entry id=\"0\"/>"
      "<container><name>Sky</name><entry id=\"2\"/><entry id=\"3\"/></container></container></lessons>\n"
      "<wordtypes><container><name>Noun</name><entry id=\"4\"/></container></wordtypes></kvtml>\n";

TEST(KvtmlImportTest, LessonsBecomeTopicsNestedOnesFlattenedAndLooseEntriesGoToTheFilesTopic)
{
    // The third identifier has a locale but no name, so "de" stands in for the name.
    EXPECT_EQ(kvtmlLanguages(kMadeFile), (std::vector<std::string>{"English", "Русский", "de"}));
    const ImportedTopics read = readKvtml(kMadeFile, "words");
    // Items follow the order of the lesson, not of the entries: "Animals" lists id 1 before id 0,
    // so dog precedes cat. Spaces around " dog " are trimmed and "&amp;" is decoded. The nested
    // lesson takes its parent's name as a prefix.
    EXPECT_EQ(topicsOf(read), (Topics{{"Animals", {{"dog", "собака & пёс"}, {"cat", "кошка"}}},
                                      {"Animals / Sky", {{"sun", "солнце"}}},
                                      {"words", {{"house", "дом"}}}}));
    // T-shirt is dropped for the "-" in its question; its Russian answer has none. The size must
    // hold before leftOut[0] is read.
    ASSERT_EQ(read.leftOut.size(), 1u);
    // The report names the flattened topic, the entry (3, as in its id) and the side at fault.
    EXPECT_NE(read.leftOut[0].find("«Animals / Sky», запись 3 (в вопросе)"), std::string::npos) << read.leftOut[0];
    ASSERT_EQ(read.notes.size(), 1u);
    // The 2 is cat.png in entry 0 plus h.ogg in entry 4, so media are counted over lesson entries
    // and loose ones alike.
    EXPECT_NE(read.notes[0].find("картинками и звуками: 2"), std::string::npos) << read.notes[0];

    // Any two of the three languages.
    EXPECT_EQ(topicsOf(readKvtml(kMadeFile, "words", KvtmlSides{2, 1})).front(),
              (std::pair<std::string, Items>{"Animals", {{"Hund", "собака & пёс"}, {"Katze", "кошка"}}}));
}

TEST(KvtmlImportTest, OlderFilesAndOneLanguageFilesMakeQuestions)
{
    // Here a lesson is linked by number: m="1" on an entry matches no="1" on the description. The
    // second entry has no m and goes to the topic named after the file. Its words also carry no
    // language, so the codes must come from the first entry.
    const std::string older =
        "<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\"><kvtml encoding=\"UTF-8\">"
        "<lesson><desc no=\"1\">Первый</desc></lesson>"
        "<e m=\"1\"><o l=\"en\">one</o><t l=\"ru\">один</t></e><e><o>two</o><t>два</t></e></kvtml>";
    EXPECT_EQ(topicsOf(readKvtml(older, "f")), (Topics{{"Первый", {{"one", "один"}}}, {"f", {{"two", "два"}}}}));
    EXPECT_EQ(kvtmlLanguages(older), (std::vector<std::string>{"en", "ru"}));

    // With a single language there is no translation to ask for, so the comment becomes the
    // question and the text the answer. One note is expected along with the topic.
    const std::string oneLanguage =
        "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>en</locale></identifier></identifiers>"
        "<entries><entry id=\"0\"><translation id=\"0\"><text>bear</text><comment>Large animal</comment>"
        "</translation></entry></entries></kvtml>";
    const ImportedTopics read = readKvtml(oneLanguage, "animals");
    EXPECT_EQ(topicsOf(read), (Topics{{"animals", {{"Large animal", "bear"}}}}));
    EXPECT_EQ(read.notes.size(), 1u);
}

TEST(KvtmlImportTest, MalformedFilesAreRefusedWithAMessage)
{
    // Each input breaks a different rule. The html case is well-formed and even contains a kvtml
    // element, so it is refused only if the root itself is checked.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"not closed", "<kvtml version=\"2.0\"><entries><entry id=\"0\">"},
        {"tags crossed", "<kvtml version=\"2.0\"><entries></kvtml></entries>"},
        {"another root", "<?xml version=\"1.0\"?><html><kvtml/></html>"},
        {"no XML at all", "<kvtml"},
        {"an undeclared entity", "<kvtml version=\"2.0\">&nothing;</kvtml>"},
    };
    for (const auto& [what, bytes] : cases) {
        try {
            readKvtml(bytes, "f");
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below; it would end the test and skip the remaining cases.
            ADD_FAILURE() << what << ": read";
        } catch (const ImportError& error) {
            EXPECT_FALSE(std::string(error.what()).empty()) << what;
        }
    }
}

TEST(KvtmlImportTest, AnXmlBombIsRefusedInBoundedMemoryAtOnce)
{
    // Each entity refers ten times to the one before it: lol1 holds 10 copies of the base text,
    // lol2 100, and lol9 a billion. A file of a few kilobytes would thus expand to gigabytes if
    // the parser followed every reference.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY lol \"lollollollollollollollollollol\">\n";
    for (int level = 1; level <= 9; ++level) {
        // Level 1 refers to the base entity "lol", which has no number; level 2 refers to "lol1",
        // and so on.
        const std::string inner = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
        bomb += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += "&" + inner + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<kvtml version=\"2.0\"><entries><entry id=\"0\"><translation id=\"0\"><text>&lol9;</text>"
            "</translation></entry></entries></kvtml>\n";
    // Created after the string is built and just before the read, so that the rise checked below
    // belongs to readKvtml.
    const testing::PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    try {
        readKvtml(bomb, "f");
        ADD_FAILURE() << "the bomb was read";
    } catch (const ImportError& error) {
        // The message must speak of entities. Otherwise a refusal for some unrelated syntax error
        // would pass as well.
        EXPECT_NE(std::string(error.what()).find("сущности"), std::string::npos) << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LT(memory.rise(), 32LL * 1024 * 1024) << memory.describe().toStdString();
}

TEST(KvtmlImportTest, AHugeFileOrANamedPipeIsRefusedWithoutReadingIt)
{
    const testing::TemporaryFolder folder;
    const std::filesystem::path huge = folder.write("huge.kvtml", "<kvtml version=\"2.0\">");
    // 200 MB is well above the 64 MB limit named in the message below, while the file takes almost
    // no disk space.
    std::filesystem::resize_file(huge, 200LL * 1024 * 1024);  // sparse: nothing written
    const std::filesystem::path pipe = folder / "pipe.kvtml";
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test. The assertion matters: without the pipe the path would be
    // merely missing, and the loop would pass for the wrong reason.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const testing::PeakMemory memory;
    // A folder and a missing file must give an ImportError too; a filesystem exception of another
    // type fails the check.
    for (const auto& path : {huge, pipe, folder.path(), folder / "missing.kvtml"})
        EXPECT_THROW(openImport(path), ImportError) << path;
    EXPECT_LT(memory.rise(), 32LL * 1024 * 1024) << memory.describe().toStdString();
    // The loop above already demands the throw for this path, so this block checks only the
    // wording.
    try {
        openImport(huge);
    } catch (const ImportError& error) {
        EXPECT_STREQ(error.what(), "файл больше 64 МБ");
    }
}

const std::filesystem::path kDebianFiles = "/usr/share/apps/kvtml";

TEST(KvtmlImportTest, EveryFileDebianShipsImportsWithoutError)
{
    // Without this check the directory iterator would throw on a machine that lacks the package.
    if (!std::filesystem::is_directory(kDebianFiles))
        GTEST_SKIP() << "kdeedu-kvtml-data is not installed";
    std::size_t files = 0;
    for (const auto& found : std::filesystem::recursive_directory_iterator(kDebianFiles)) {
        if (found.path().extension() != ".kvtml")
            continue;
        // Counted before the read, so a file that fails is still part of the total.
        ++files;
        SCOPED_TRACE(found.path().string());
        try {
            const ImportSource source = openImport(found.path());
            EXPECT_TRUE(source.kvtml);
            const ImportedTopics read = importTopics(source);
            // A file whose entries were all left out still counts as read; only one that yields
            // nothing at all fails.
            EXPECT_GT(read.itemCount() + read.leftOut.size(), 0u);
        } catch (const ImportError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    // Keeps the loop from passing on an empty or half-installed folder.
    EXPECT_GT(files, 300u);
}

TEST(KvtmlImportTest, DebianFilesOfEachKindReadTopicByTopic)
{
    if (!std::filesystem::is_directory(kDebianFiles))
        GTEST_SKIP() << "kdeedu-kvtml-data is not installed";
    // One language: the hint asks, the word answers.
    const ImportedTopics animals = importTopics(openImport(kDebianFiles / "en/animals.kvtml"));
    ASSERT_EQ(animals.topics.size(), 1u);
    EXPECT_EQ(animals.topics[0].name, "animals");
    // The sum stays at 44 however the entries divide between topics and left out, so no entry may
    // vanish unreported.
    EXPECT_EQ(animals.itemCount() + animals.leftOut.size(), 44u);
    EXPECT_EQ(animals.topics[0].items[0].question(), "Large heavy animal with thick fur");
    EXPECT_EQ(animals.topics[0].items[0].answer(), "bear");

    // A lesson of <entryid>s: its 21 entries, then the 23 others.
    const ImportedTopics spanish = importTopics(openImport(kDebianFiles / "es/animals.kvtml"));
    // The lesson's topic comes first and the file's own topic last, as in the made file.
    ASSERT_EQ(spanish.topics.size(), 2u);
    EXPECT_EQ(spanish.topics[0].name, "Half of the Words");
    EXPECT_EQ(spanish.topics[1].name, "animals");
    EXPECT_EQ(spanish.itemCount() + spanish.leftOut.size(), 44u);

    // Two languages: the first asks, the second answers.
    const ImportedTopics romanian = importTopics(openImport(kDebianFiles / "ro/animals.kvtml"));
    ASSERT_EQ(romanian.topics.size(), 1u);
    EXPECT_EQ(romanian.topics[0].items[0].question(), "rechin");
    EXPECT_EQ(romanian.topics[0].items[0].answer(), "Vanator in apa");

    // The older format: words with empty translations.
    const ImportedTopics norwegian = importTopics(openImport(kDebianFiles / "nb/animals.kvtml"));
    ASSERT_EQ(norwegian.topics.size(), 1u);
    EXPECT_EQ(norwegian.topics[0].items[0].question(), "kattunge");
    // An empty translation does not drop the word: the item is kept with an empty answer.
    EXPECT_EQ(norwegian.topics[0].items[0].answer(), "");
}

}  // namespace
}  // namespace trainer
