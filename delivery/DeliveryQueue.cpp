#include "delivery/DeliveryQueue.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace trainer {

DeliveryQueue::DeliveryQueue(Outbox outbox, QObject* parent)
    : QObject(parent), outbox_(std::move(outbox)), pool_(new QThreadPool)
{
    pool_->setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcher<DeliveryReport>::finished, this, &DeliveryQueue::finished);
}

DeliveryQueue::~DeliveryQueue()
{
    watcher_.disconnect(this);
    // A pool's destructor waits for its threads without end; a thread
    // blocked on a hung network folder is left to end with the process.
    if (pool_->waitForDone(static_cast<int>(kExitWait.count())))
        delete pool_;
}

bool DeliveryQueue::send(const AttemptRecord& record, const QString& resultsFolder)
{
    const bool kept = outbox_.keep(record, resultsFolder);
    deliver();
    return kept;
}

void DeliveryQueue::deliver()
{
    if (watcher_.isRunning()) {
        again_ = true;
        return;
    }
    start();
}

void DeliveryQueue::start()
{
    again_ = false;
    watcher_.setFuture(QtConcurrent::run(pool_, [outbox = outbox_] { return deliverOutbox(outbox); }));
}

void DeliveryQueue::finished()
{
    const DeliveryReport report = watcher_.result();
    if (again_)
        start();
    emit delivered(report);
}

}  // namespace trainer
