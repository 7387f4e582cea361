/*
 * Turns a program path into a title: "quiz.v2.exe" gives "Quiz", and a name such as ".quiz" gives
 * an empty text.
 */
#include "screens/ApplicationTitle.h"

#include <QFileInfo>

namespace trainer {

QString applicationTitle(const QString& programFile)
{
    QString name = QFileInfo(programFile).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

}  // namespace trainer
