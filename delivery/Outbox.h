#pragma once

#include "classroom/AttemptRecord.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace trainer {

// An attempt waiting in the outbox: its file's text and the results folder
// it goes to.
struct OutboxEntry {
    QString path;           // the entry's own file in the outbox
    QString resultsFolder;  // where it is delivered
    std::string fileName;   // its name there, for the first copy
    std::string text;       // the attempt file's text
};

// The local outbox: attempts kept on the user's own disk until they are
// delivered, one file each ("<id>.attempt"), written whole or not at all.
// The default folder is quiz-trainer/outbox in the user's data folder
// ($XDG_DATA_HOME, ~/.local/share by default).
class Outbox {
public:
    explicit Outbox(QString folder = defaultFolder());
    static QString defaultFolder();
    const QString& folder() const { return folder_; }

    // Keeps `record` for `resultsFolder`. False when it could not be
    // written; nothing is left half written.
    bool keep(const AttemptRecord& record, const QString& resultsFolder) const;

    // The entries waiting, oldest name first; an entry that cannot be read
    // is left out (and left where it is).
    std::vector<OutboxEntry> entries() const;

    // Removes a delivered entry.
    bool remove(const OutboxEntry& entry) const;

private:
    QString folder_;
};

}  // namespace trainer
