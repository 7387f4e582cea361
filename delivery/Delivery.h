#pragma once

#include "delivery/Outbox.h"

#include <QString>

#include <cstddef>
#include <string>

namespace trainer {

// What one delivery of the outbox did.
struct DeliveryReport {
    std::size_t delivered = 0;  // entries now in their results folder, and gone from the outbox
    std::size_t waiting = 0;    // entries still in the outbox
    QString problem;            // why the last entry that failed could not go; empty when none failed
};

// Writes `text` as a new file of `folder`: under `fileName`, or, when a
// file of that name is there already, under the same name with "-1",
// "-2", … before ".txt". The file is made only if it does not exist
// (O_EXCL), is never a link followed, and is synced before it is called
// delivered; nothing in the folder is read, listed or overwritten. A file
// it made whose write fails (a full folder) is removed again. The file is
// written by a child process, so that a folder that hangs never keeps the
// program from ending: a child still waiting then finishes on its own, and
// its attempt, still in the outbox, may arrive twice. Returns an empty
// text, or why it failed.
QString deliverFile(const QString& folder, const std::string& fileName, const std::string& text);

// Delivers every entry of `outbox`, oldest first, and removes each one
// delivered. Blocks for as long as the results folders do: run it off the
// GUI thread. An entry whose results folder fails stays for the next time.
DeliveryReport deliverOutbox(const Outbox& outbox);

}  // namespace trainer
