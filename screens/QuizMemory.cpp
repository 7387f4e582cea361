#include "screens/QuizMemory.h"

#include "screens/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace trainer {
namespace {

// The settings file is in the INI form Qt's QSettings reads and writes:
// the quiz's path is the key "last" of the group "quiz"; the folders the
// file dialogs closed in are keys of the group "folders".
const QByteArray kQuizGroup = QByteArrayLiteral("quiz");
const QByteArray kQuizKey = QByteArrayLiteral("last");
const QByteArray kFoldersGroup = QByteArrayLiteral("folders");

bool isHexDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value of `c` as a digit of `base` (8 or 16), or -1.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= '0' && u <= '9')
        value = u - '0';
    else if (u >= 'a' && u <= 'f')
        value = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    return value < base ? value : -1;
}

// A value as QSettings writes a text: backslash escapes, quotes around a
// text with ";", "," or "=" or with a space at either end, other characters
// as UTF-8.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const char32_t c : text.toUcs4()) {
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(uint(c), 16);
                escapeNextIfDigit = true;
            } else {
                out += QString::fromUcs4(&c, 1).toUtf8();
            }
        }
    }
    if (text.startsWith(u'@'))
        out.prepend('@');
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' ')) {
        out.prepend('"');
        out.append('"');
    }
    return out;
}

// The text of a value written by escaped() or by QSettings: spaces outside
// quotes dropped at both ends, quotes taken away, escapes undone.
QString unescaped(const QByteArray& value)
{
    const QString in = QString::fromUtf8(value.trimmed());
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (c != u'\\' || i + 1 == in.size()) {
            out += c;
            continue;
        }
        const QChar next = in.at(++i);
        switch (next.unicode()) {
        case 'a': out += u'\a'; break;
        case 'b': out += u'\b'; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'v': out += u'\v'; break;
        case 'x':
        case '0': {
            const int base = next == u'x' ? 16 : 8;
            char16_t code = 0;
            for (int digits = 0; digits < 4 && i + 1 < in.size(); ++digits) {
                const int digit = digitValue(in.at(i + 1), base);
                if (digit < 0)
                    break;
                code = char16_t(code * base + digit);
                ++i;
            }
            out += QChar(code);
            break;
        }
        default:
            out += next;
        }
    }
    if (out.startsWith(QStringLiteral("@@")))
        out.remove(0, 1);
    return out;
}

// Where in `lines` the line of `key` in `group` is, or where it would go
// (just after the group's last key), or -1 when there is no such group.
qsizetype keyLine(const QList<QByteArray>& lines, const QByteArray& group, const QByteArray& key, bool& found)
{
    const QByteArray groupLine = '[' + group + ']';
    found = false;
    qsizetype at = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.startsWith('[')) {
            if (at >= 0)
                break;
            if (line == groupLine)
                at = end = i;
            continue;
        }
        if (at < 0 || line.isEmpty() || line.startsWith(';'))
            continue;
        end = i;
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).trimmed() == key) {
            found = true;
            return i;
        }
    }
    return end < 0 ? -1 : end + 1;
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

}  // namespace

QuizMemory::QuizMemory()
    : file_(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                .filePath(QCoreApplication::organizationName() + QStringLiteral("/quiz-trainer.conf")))
{
}

std::optional<std::string> QuizMemory::lastQuiz() const
{
    const std::optional<QString> last = value(kQuizGroup, kQuizKey);
    if (!last)
        return std::nullopt;
    return last->toStdString();
}

void QuizMemory::remember(const QuizLocation& quiz) const
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(quiz.taskFile, error).lexically_normal();
    setValue(kQuizGroup, kQuizKey, QString::fromStdString((error ? quiz.taskFile : full).string()));
}

std::optional<QString> QuizMemory::dialogFolder(const QString& kind) const
{
    return value(kFoldersGroup, kind.toUtf8());
}

void QuizMemory::rememberDialogFolder(const QString& kind, const QString& folder) const
{
    if (!folder.isEmpty())
        setValue(kFoldersGroup, kind.toUtf8(), QDir(folder).absolutePath());
}

std::optional<QString> QuizMemory::value(const QByteArray& group, const QByteArray& key) const
{
    const std::optional<QByteArray> bytes = SettingsFile(file_).read();
    if (!bytes)
        return std::nullopt;
    const QList<QByteArray> lines = linesOf(*bytes);
    bool found = false;
    const qsizetype at = keyLine(lines, group, key, found);
    if (!found)
        return std::nullopt;
    const QByteArray& line = lines.at(at);
    const QString value = unescaped(line.mid(line.indexOf('=') + 1));
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

void QuizMemory::setValue(const QByteArray& group, const QByteArray& key, const QString& value) const
{
    const QByteArray entry = key + '=' + escaped(value);

    // A file that is there but cannot be read is left as it is, with
    // whatever else it holds.
    const SettingsFile file(file_);
    const std::optional<QByteArray> before = file.read();
    if (!before)
        return;
    QList<QByteArray> lines = linesOf(*before);
    bool found = false;
    const qsizetype at = keyLine(lines, group, key, found);
    if (found) {
        lines[at] = entry;
    } else if (at >= 0) {
        lines.insert(at, entry);
    } else {
        if (!lines.isEmpty())
            lines.append(QByteArray());
        lines.append('[' + group + ']');
        lines.append(entry);
    }
    file.write(lines.join('\n') + '\n');
}

}  // namespace trainer
