#pragma once

#include "delivery/Delivery.h"
#include "delivery/Outbox.h"

#include <QFutureWatcher>
#include <QObject>

#include <chrono>

class QThreadPool;

namespace trainer {

// Sends the outbox's attempts to their results folders in the background:
// each attempt is kept in the outbox on the caller's thread (the user's own
// disk), then every delivery runs on a thread of the queue's own, one at a
// time, with a QFutureWatcher that reports back on the caller's thread. No
// call waits for a results folder, however long it hangs.
//
// When the queue goes while a delivery hangs, it waits kExitWait at most and
// leaves the delivery's thread behind, to end with the process; what was
// not delivered stays in the outbox for the next run.
class DeliveryQueue : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kExitWait{300};

    explicit DeliveryQueue(Outbox outbox = Outbox(), QObject* parent = nullptr);
    ~DeliveryQueue() override;

    const Outbox& outbox() const { return outbox_; }

    // Keeps `record` in the outbox for `resultsFolder` and starts a
    // delivery. False when the outbox could not keep it (the delivery of
    // what waits starts all the same).
    bool send(const AttemptRecord& record, const QString& resultsFolder);

    // Starts a delivery of what waits in the outbox; when one runs, another
    // follows it.
    void deliver();

    // A delivery runs.
    bool busy() const { return watcher_.isRunning(); }

signals:
    // A delivery ended.
    void delivered(const trainer::DeliveryReport& report);

private:
    void start();
    void finished();

    Outbox outbox_;
    QThreadPool* pool_;  // owned; left behind at the end while a delivery hangs
    QFutureWatcher<DeliveryReport> watcher_;
    bool again_ = false;
};

}  // namespace trainer
