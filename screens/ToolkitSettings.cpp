#include "screens/ToolkitSettings.h"

#include "screens/SettingsFile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace trainer {

void guardToolkitSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const SettingsFile file(QDir(folder).filePath(QStringLiteral("QtProject.conf")));
    // Below the null device no file can be opened and no folder made, so
    // QSettings reads nothing there and gives up writing before it locks.
    const QString where = file.isSafe() && file.lockIsFree() ? folder : QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, where);
}

}  // namespace trainer
