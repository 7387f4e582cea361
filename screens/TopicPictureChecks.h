#pragma once

#include "content/Records.h"
#include "pictures/PictureLoader.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <exception>
#include <future>
#include <vector>

namespace trainer {

// Checks topic pictures without decoding them (see checkPictures), on a
// thread of its own, and hands what it found back to the thread that
// started it. Made and used on one thread, the windows'.
class TopicPictureChecks : public QObject {
    Q_OBJECT

public:
    explicit TopicPictureChecks(QObject* parent = nullptr);
    // Stops a run still going; its checked() does not come.
    ~TopicPictureChecks() override;

    // Starts checking the pictures of `topics` from index `first` on, as
    // `pictures` finds them, in place of a run still going. checked()
    // follows from the event loop, also when there is nothing to check or
    // no thread could be had and the checks ran here.
    void start(const PictureLoader& pictures, const std::vector<tzadanie>& topics, std::size_t first);

    // Stops a run still going, if any, and waits for it to end; its
    // checked() does not come.
    void stop();

signals:
    // For each topic `first + k`: null where its picture passed its check,
    // else what the check threw.
    void checked(std::size_t first, const std::vector<std::exception_ptr>& errors);

private:
    // Hands `errors` to checked() from the event loop, unless run `run` has
    // been stopped or replaced by then. Callable from any thread.
    void deliver(unsigned run, std::size_t first, std::vector<std::exception_ptr> errors);

    unsigned run_ = 0;
    // Tells the run going to check no more; the run is waited for before
    // this goes.
    std::atomic<bool> stopping_ = false;
    std::future<void> running_;
};

}  // namespace trainer
