/*
 * Turns a KVTML vocabulary file into quiz topics, or lists the languages it holds. KvtmlParser
 * reads the XML of either format version into one Vocabulary, in which languages are numbered by
 * position and lessons refer to entries by id. readKvtml then walks the lessons, picks a question
 * and an answer text from each entry and passes them to an ImportCollector. Entries that no lesson
 * took go into a topic named by the caller. Broken XML or a wrong root element ends the whole
 * import with an ImportError, while a single unusable entry is skipped or recorded.
 */
#include "exchange/KvtmlImport.h"

#include "content/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <vector>

namespace trainer {
namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The maps are keyed by the position in Vocabulary::languages and may have gaps, since an entry
// need not be translated into every language.
struct Entry {
    std::map<std::size_t, std::string> texts;     // by language number
    std::map<std::size_t, std::string> comments;  // by language number
    bool media = false;                           // has a picture or a sound
    bool taken = false;                           // put in a topic already
};

struct Lesson {
    std::string name;  // the whole name, "Lesson / Part"
    // Ids as the lesson states them. One may name an entry that does not exist, which readKvtml
    // passes over.
    std::vector<std::string> entries;
};

struct Language {
    std::string id;
    std::string name;
    std::string locale;
};

// What a KVTML file holds, as far as a quiz needs it.
struct Vocabulary {
    std::vector<Language> languages;
    std::map<std::string, Entry> entries;  // by entry id
    // The map sorts ids as text, with "10" before "2", so the order in which entries first appear
    // is kept here.
    std::vector<std::string> entryOrder;
    std::vector<Lesson> lessons;  // in the order their names start
    bool reencoded = false;       // not UTF-8 as it said: read as ISO 8859-1
};

// Finds the number of a language by its id, adding the language at the end if it is new. With "0"
// and "1" known, the id "5" gets number 2. Adding may move the vector's elements, so a reference
// to a Language must not be held across a call.
std::size_t languageNumber(Vocabulary& vocabulary, const std::string& id)
{
    for (std::size_t i = 0; i < vocabulary.languages.size(); ++i)
        if (vocabulary.languages[i].id == id)
            return i;
    vocabulary.languages.push_back({id, {}, {}});
    return vocabulary.languages.size() - 1;
}

// Throws with the line the reader has reached, so call it before reading any further. Callers rely
// on its not returning.
[[noreturn]] void refuse(const QXmlStreamReader& xml, const std::string& why)
{
    throw ImportError("файл KVTML не читается: строка " + std::to_string(xml.lineNumber()) + ": " + why);
}

// Reads the text of the element just started, refusing a child element.
std::string elementText(QXmlStreamReader& xml)
{
    // readElementText leaves the reader at the element's end tag, so a caller must not skip the
    // element again. After an error the text may be incomplete, hence the check before it is used.
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (xml.hasError())
        refuse(xml, utf8(xml.errorString()));
    return utf8(text.trimmed());
}

// The bytes the XML reader is to read: `bytes`, or, for a file that says it
// is UTF-8 (or says nothing, which means UTF-8) and is not, its bytes read
// as ISO 8859-1 and written in UTF-8, as older tools wrote such files.
QByteArray readableBytes(std::string_view bytes, bool& reencoded)
{
    reencoded = false;
    if (text::isValidUtf8(bytes))
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The search is kept to the XML declaration, so "encoding=" in later text does not count.
    // Without a leading "<?xml" the range is empty and the file is treated as UTF-8.
    std::string_view declaration = bytes.substr(0, bytes.starts_with("<?xml") ? bytes.find("?>") : 0);
    const std::size_t encoding = declaration.find("encoding=");
    if (encoding != std::string_view::npos) {
        // The 10 steps over "encoding=" and the opening quote. Five characters hold UTF-8 in full,
        // while utf8 brings its closing quote along, which is why the comparison below lists UTF8
        // with either quote.
        std::string name(declaration.substr(encoding + 10, 5));
        for (char& c : name)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // A file that names some other encoding goes to the XML reader unchanged, which decodes it
        // by that declaration.
        if (name != "UTF-8" && name != "UTF8\"" && name != "UTF8'")
            return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    reencoded = true;
    // Every byte is a character in ISO 8859-1, so this step cannot fail: 0xE9 becomes é and is
    // written as the two bytes C3 A9.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8();
}

// Reads one file into a Vocabulary. The read functions work on a shared reader and each leaves it
// at the end of the element it was called for. parse moves the result out, so an object is good
// for one call.
class KvtmlParser {
public:
    explicit KvtmlParser(std::string_view bytes) : data_(readableBytes(bytes, reencoded_)), xml_(data_)
    {
        // No file of these programs declares an entity; one that does is
        // refused when its declarations are read, before any is expanded.
        xml_.setEntityExpansionLimit(0);
    }

    Vocabulary parse()
    {
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::DTD && !xml_.entityDeclarations().isEmpty())
                refuse(xml_, "файл объявляет свои сущности XML, а файлы KVTML их не объявляют");
            if (token == QXmlStreamReader::StartElement) {
                // The version readers consume everything up to the root's end tag, so a start tag
                // seen in this loop is the root itself.
                if (xml_.name() != QLatin1String("kvtml"))
                    throw ImportError("это не файл KVTML: главный элемент не <kvtml>");
                // "2.0" selects the newer format; a missing version or one that starts with
                // another digit is read as 1.x.
                version2_ = xml_.attributes().value(QLatin1String("version")).startsWith(QLatin1Char('2'));
                version2_ ? readVersion2() : readVersion1();
            }
        }
        if (xml_.hasError())
            refuse(xml_, utf8(xml_.errorString()));
        if (!seenRoot_)
            throw ImportError("это не файл KVTML: в нём нет элемента <kvtml>");
        vocabulary_.reencoded = reencoded_;
        return std::move(vocabulary_);
    }

private:
    // Reads the children of the element just started with `child` for each.
    template <typename Child>
    void children(Child child)
    {
        // readNextStartElement returns false both at the parent's end tag and on an error, so the
        // error check has to follow. `child` must consume its whole element, by reading its text,
        // its children or skipping it; otherwise the loop would mistake the inner tags for further
        // children.
        while (xml_.readNextStartElement())
            child();
        if (xml_.hasError())
            refuse(xml_, utf8(xml_.errorString()));
    }

    void readVersion2()
    {
        seenRoot_ = true;
        // The sections may come in any order: languages and entries are created when first
        // mentioned, and lessons store ids without looking them up.
        children([&] {
            if (xml_.name() == QLatin1String("identifiers"))
                children([&] { readIdentifier(); });
            else if (xml_.name() == QLatin1String("entries"))
                children([&] { readEntry(); });
            else if (xml_.name() == QLatin1String("lessons"))
                children([&] { readLesson({}); });
            else
                xml_.skipCurrentElement();
        });
    }

    void readIdentifier()
    {
        if (xml_.name() != QLatin1String("identifier")) {
            xml_.skipCurrentElement();
            return;
        }
        // The reference stays valid because the children read below fill in the name and locale
        // and add no language. A language that an entry mentioned earlier keeps its number and
        // gets its name here.
        Language& language =
            vocabulary_.languages[languageNumber(vocabulary_, utf8(xml_.attributes().value(QLatin1String("id")).toString()))];
        children([&] {
            if (xml_.name() == QLatin1String("name"))
                language.name = elementText(xml_);
            else if (xml_.name() == QLatin1String("locale"))
                language.locale = elementText(xml_);
            else
                xml_.skipCurrentElement();
        });
    }

    Entry& entry(const std::string& id)
    {
        // An id met again returns the same entry, so its texts are merged and entryOrder lists it
        // once. Map nodes do not move, so the reference outlives later additions.
        auto [place, added] = vocabulary_.entries.try_emplace(id);
        if (added)
            vocabulary_.entryOrder.push_back(id);
        return place->second;
    }

    void readEntry()
    {
        if (xml_.name() != QLatin1String("entry")) {
            xml_.skipCurrentElement();
            return;
        }
        Entry& read = entry(utf8(xml_.attributes().value(QLatin1String("id")).toString()));
        children([&] {
            if (xml_.name() != QLatin1String("translation")) {
                xml_.skipCurrentElement();
                return;
            }
            const std::size_t language =
                languageNumber(vocabulary_, utf8(xml_.attributes().value(QLatin1String("id")).toString()));
            children([&] {
                if (xml_.name() == QLatin1String("text"))
                    read.texts[language] = elementText(xml_);
                else if (xml_.name() == QLatin1String("comment"))
                    read.comments[language] = elementText(xml_);
                else {
                    // Pictures and sounds are only noted, for the message readKvtml adds at the
                    // end; their content is skipped.
                    if (xml_.name() == QLatin1String("image") || xml_.name() == QLatin1String("sound"))
                        read.media = true;
                    xml_.skipCurrentElement();
                }
            });
        });
    }

    // A lesson (<container>, or <lesson> with <entryid> as some files
    // write it) inside the lesson named `outer`.
    void readLesson(std::string outer)
    {
        if (xml_.name() != QLatin1String("container") && xml_.name() != QLatin1String("lesson")) {
            xml_.skipCurrentElement();
            return;
        }
        // The position is kept instead of a reference because nested lessons append to the same
        // vector and may move it. Adding the lesson before reading its children puts an outer
        // lesson ahead of its parts.
        const std::size_t index = vocabulary_.lessons.size();
        vocabulary_.lessons.push_back({outer, {}});
        std::string name;
        children([&] {
            if (xml_.name() == QLatin1String("name")) {
                name = elementText(xml_);
                // With "Lesson" as the outer name and "Part" read here, the result is "Lesson /
                // Part".
                vocabulary_.lessons[index].name =
                    outer.empty() ? name : outer + " / " + name;
            } else if (xml_.name() == QLatin1String("entry")) {
                vocabulary_.lessons[index].entries.push_back(
                    utf8(xml_.attributes().value(QLatin1String("id")).toString()));
                // Attributes belong to the start tag, so the id is taken before the reader moves
                // on.
                xml_.skipCurrentElement();
            } else if (xml_.name() == QLatin1String("entryid")) {
                vocabulary_.lessons[index].entries.push_back(elementText(xml_));
            } else if (xml_.name() == QLatin1String("container") || xml_.name() == QLatin1String("lesson")) {
                // The inner lesson gets the name as known so far; if <name> comes after it, that
                // is just the outer name.
                readLesson(vocabulary_.lessons[index].name);
            } else {
                xml_.skipCurrentElement();
            }
        });
        // An unnamed lesson is numbered by its place among all lessons, nested ones included: the
        // third one inside "A" becomes "A / Урок 3".
        if (name.empty())
            vocabulary_.lessons[index].name =
                (outer.empty() ? std::string() : outer + " / ") + "Урок " + std::to_string(index + 1);
    }

    // KVTML 1.x: <lesson><desc no="N">name</desc></lesson> and entries
    // <e m="N"> with <o> and one <t> per further language.
    void readVersion1()
    {
        seenRoot_ = true;
        std::map<std::string, std::size_t> lessonByNumber;
        children([&] {
            if (xml_.name() == QLatin1String("lesson")) {
                children([&] {
                    if (xml_.name() != QLatin1String("desc")) {
                        xml_.skipCurrentElement();
                        return;
                    }
                    const std::string number = utf8(xml_.attributes().value(QLatin1String("no")).toString());
                    // The size before the append is the new lesson's index. If a number is
                    // described twice, entries that are looked up afterwards go to the later
                    // lesson.
                    lessonByNumber[number] = vocabulary_.lessons.size();
                    vocabulary_.lessons.push_back({elementText(xml_), {}});
                });
            } else if (xml_.name() == QLatin1String("e")) {
                // These entries carry no id, so the count of entries so far serves as one: "0",
                // "1" and so on. It must be taken before entry() adds to the count.
                const std::string id = std::to_string(vocabulary_.entryOrder.size());
                const std::string lesson = utf8(xml_.attributes().value(QLatin1String("m")).toString());
                Entry& read = entry(id);
                std::size_t language = 0;
                children([&] {
                    if (xml_.name() != QLatin1String("o") && xml_.name() != QLatin1String("t")) {
                        xml_.skipCurrentElement();
                        return;
                    }
                    // <o> is language 0 and the <t> elements count up from 1, so o, t, t give 0,
                    // 1, 2. An entry that starts with <t> still gets 1, which leaves language 0
                    // without a text.
                    const std::size_t number = xml_.name() == QLatin1String("o") ? 0 : std::max<std::size_t>(1, language);
                    language = number + 1;
                    // Adds languages up to this number, so that indexing below stays in range even
                    // when 0 was not seen yet.
                    while (vocabulary_.languages.size() <= number)
                        vocabulary_.languages.push_back({std::to_string(vocabulary_.languages.size()), {}, {}});
                    const std::string locale = utf8(xml_.attributes().value(QLatin1String("l")).toString());
                    if (!locale.empty())
                        vocabulary_.languages[number].locale = locale;
                    read.texts[number] = elementText(xml_);
                });
                // A lesson already described takes the entry now, and an unknown number waits
                // until all lessons are read. No number or "0" means no lesson, so the entry is
                // left for the file's own topic.
                if (const auto place = lessonByNumber.find(lesson); place != lessonByNumber.end())
                    vocabulary_.lessons[place->second].entries.push_back(id);
                else if (!lesson.empty() && lesson != "0")
                    pendingLessons_.emplace_back(lesson, id);
            } else {
                xml_.skipCurrentElement();
            }
        });
        // Entries may name a lesson described after them.
        for (const auto& [lesson, id] : pendingLessons_)
            if (const auto place = lessonByNumber.find(lesson); place != lessonByNumber.end())
                vocabulary_.lessons[place->second].entries.push_back(id);
    }

    // Declared before xml_, which is built from it; members are initialised in this order.
    QByteArray data_;
    QXmlStreamReader xml_;
    Vocabulary vocabulary_;
    // Pairs of lesson number and entry id.
    std::vector<std::pair<std::string, std::string>> pendingLessons_;
    bool version2_ = false;
    bool seenRoot_ = false;
    bool reencoded_ = false;
};

// Falls back from the name to the locale and then to a number counted from 1, so an unnamed
// language at index 1 shows as "язык 2".
std::string languageName(const Language& language, std::size_t index)
{
    if (!language.name.empty())
        return language.name;
    if (!language.locale.empty())
        return language.locale;
    return "язык " + std::to_string(index + 1);
}

}  // namespace

bool looksLikeKvtml(std::string_view bytes)
{
    // The tag has to lie wholly within the first 4096 bytes. It is a quick look without parsing,
    // so a match does not mean the file can be read.
    return bytes.substr(0, 4096).find("<kvtml") != std::string_view::npos;
}

// Parses the whole file, so it throws the same errors as readKvtml. A name's position in the list
// is the number by which KvtmlSides picks that language.
std::vector<std::string> kvtmlLanguages(std::string_view bytes)
{
    const Vocabulary vocabulary = KvtmlParser(bytes).parse();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < vocabulary.languages.size(); ++i)
        names.push_back(languageName(vocabulary.languages[i], i));
    return names;
}

ImportedTopics readKvtml(std::string_view bytes, const std::string& fileTopic, std::optional<KvtmlSides> sides)
{
    Vocabulary vocabulary = KvtmlParser(bytes).parse();
    // This also covers a file with no languages at all, where the texts simply come out empty.
    const bool oneLanguage = vocabulary.languages.size() < 2;
    const KvtmlSides chosen = sides.value_or(KvtmlSides{});
    ImportCollector collector;
    std::size_t media = 0;
    std::size_t empty = 0;
    // Adds one entry to a topic. An entry listed in several lessons goes into each of their
    // topics, but its media are counted once, on first use.
    const auto add = [&](const std::string& topic, const std::string& id) {
        const auto found = vocabulary.entries.find(id);
        if (found == vocabulary.entries.end())
            return;
        Entry& entry = found->second;
        if (entry.media && !entry.taken)
            ++media;
        // Set before the texts are looked at, so an entry without usable text is not tried again
        // for the file's own topic.
        entry.taken = true;
        // A missing translation, or a chosen number beyond the file's languages, gives an empty
        // text instead of an error.
        const auto textOf = [](const std::map<std::size_t, std::string>& texts, std::size_t language) {
            const auto text = texts.find(language);
            return text == texts.end() ? std::string() : text->second;
        };
        const std::string question =
            oneLanguage ? textOf(entry.comments, 0) : textOf(entry.texts, chosen.question);
        const std::string answer = oneLanguage ? textOf(entry.texts, 0) : textOf(entry.texts, chosen.answer);
        // Both sides must be empty for an entry to be skipped here; with one side empty it goes on
        // to the collector, which applies its own rules.
        if (question.empty() && answer.empty()) {
            ++empty;
            return;
        }
        collector.add(topic, question, answer, "запись " + id);
    };
    // Lessons go first so that `taken` is settled before the next loop gathers the remaining
    // entries under fileTopic.
    for (const Lesson& lesson : vocabulary.lessons)
        for (const std::string& id : lesson.entries)
            add(lesson.name, id);
    for (const std::string& id : vocabulary.entryOrder)
        if (!vocabulary.entries[id].taken)
            add(fileTopic, id);
    if (media > 0)
        collector.note("записей с картинками и звуками: " + std::to_string(media)
                       + "; их тексты перенесены, картинки и звуки — нет");
    if (empty > 0)
        collector.note("записей без текста на выбранных языках пропущено: " + std::to_string(empty));
    if (vocabulary.reencoded)
        collector.note("файл назван файлом UTF-8, но записан в другой кодировке: он прочитан как ISO 8859-1 (Latin-1)");
    // A file without entries gets no such message, as nothing was turned into questions.
    if (oneLanguage && !vocabulary.entries.empty())
        collector.note("в файле один язык: вопросом стал комментарий к слову, ответом — само слово");
    return collector.take();
}

}  // namespace trainer
