#pragma once

#include "tests/support/TemporaryFolder.h"

#include <QByteArray>
#include <QString>

namespace trainer::testing {

// A fresh, empty home folder for the user (a TemporaryFolder) while the
// object lives, so that
// what the program offers or writes there lands in a folder of the test's
// own. The folders named in the user's desktop settings (such as a
// documents folder of another name) are not read. The previous home comes
// back when the object goes.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const { return !dir_.path().empty(); }
    QString path() const { return QString::fromStdString(dir_.path().string()); }
    // The documents folder the desktop offers for files, "Documents" below
    // the home, which is made by makeDocuments().
    QString documents() const;
    bool makeDocuments() const;

private:
    QByteArray previousHome_;
    QByteArray previousConfig_;
    TemporaryFolder dir_;
};

}  // namespace trainer::testing
