/*
 * Runs the checks on a worker and brings the results back through the event loop. Starting and
 * stopping both raise the run number, so a result already queued for an older run is dropped on
 * arrival.
 */
#include "screens/TopicPictureChecks.h"

#include "pictures/PictureNames.h"
#include "pictures/TopicPicture.h"

#include <string>
#include <system_error>
#include <utility>

namespace trainer {

TopicPictureChecks::TopicPictureChecks(QObject* parent) : QObject(parent) {}

TopicPictureChecks::~TopicPictureChecks()
{
    stop();
}

void TopicPictureChecks::start(const PictureLoader& pictures, const std::vector<tzadanie>& topics,
                               std::size_t first)
{
    stop();
    const unsigned run = run_;
    std::vector<std::string> names;
    for (std::size_t i = first; i < topics.size(); ++i)
        names.push_back(topicPictureName(topics[i]));
    stopping_ = false;
    auto checkAll = [this, run, first, pictures, names = std::move(names)] {
        deliver(run, first, checkPictures(pictures, names, stopping_));
    };
    try {
        running_ = std::async(std::launch::async, checkAll);
    } catch (const std::system_error&) {
        // std::async was given a copy of checkAll, so its names are still whole for this call.
        checkAll();
    }
}

void TopicPictureChecks::stop()
{
    ++run_;
    // Set before the wait, which would otherwise last for the whole list of pictures.
    stopping_ = true;
    if (running_.valid())
        running_.wait();
    running_ = {};
}

void TopicPictureChecks::deliver(unsigned run, std::size_t first, std::vector<std::exception_ptr> errors)
{
    QMetaObject::invokeMethod(
        this,
        [this, run, first, errors = std::move(errors)] {
            // Compared on this object's own thread, so run_ needs no lock.
            if (run == run_)
                emit checked(first, errors);
        },
        Qt::QueuedConnection);
}

}  // namespace trainer
