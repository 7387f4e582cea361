#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace trainer::testing {

// The child of `parent` named `name`; a test that asks for a control its
// window lacks ends at once, naming it.
template <typename T = QWidget>
T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

}  // namespace trainer::testing
