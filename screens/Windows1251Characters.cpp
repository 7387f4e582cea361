/*
 * Replaces the characters that Windows-1251 lacks one code point at a time, and returns a text
 * that already fits unchanged.
 */
#include "screens/Windows1251Characters.h"

#include "content/TaskDocument.h"

#include <QChar>
#include <QList>

namespace trainer {
namespace {

bool inWindows1251(const QString& text)
{
    return lackingFromWindows1251(text.toStdString(), 1).empty();
}

}  // namespace

QString windows1251Replacement(const QString& character)
{
    // The canonical decomposition parts a letter from its accents.
    QString base;
    for (const char32_t part : character.normalized(QString::NormalizationForm_D).toUcs4())
        if (!QChar::isMark(part))
            base += QString::fromUcs4(&part, 1);
    // A lone accent leaves the base empty, so it vanishes; a base that still does not fit gives a
    // single "?", however many parts it has.
    if (base.isEmpty() || inWindows1251(base))
        return base;
    return QStringLiteral("?");
}

QString withWindows1251Characters(const QString& text)
{
    if (inWindows1251(text))
        return text;
    QString replaced;
    // Code points keep a surrogate pair together, so an emoji gives one "?" and not two.
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        replaced += inWindows1251(character) ? character : windows1251Replacement(character);
    }
    return replaced;
}

}  // namespace trainer
