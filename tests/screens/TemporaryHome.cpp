#include "TemporaryHome.h"

#include <QDir>

namespace trainer::testing {

TemporaryHome::TemporaryHome() : previousHome_(qgetenv("HOME")), previousConfig_(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("HOME", QByteArray(dir_.path().c_str()));
    // The desktop's settings of folders are read below the home, where there are none.
    qunsetenv("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", previousHome_);
    if (previousConfig_.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previousConfig_);
}

QString TemporaryHome::documents() const
{
    return QDir(path()).filePath(QStringLiteral("Documents"));
}

bool TemporaryHome::makeDocuments() const
{
    return QDir().mkpath(documents());
}

}  // namespace trainer::testing
