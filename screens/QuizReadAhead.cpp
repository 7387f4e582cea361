/*
 * Reads a quiz's topics and first pictures, either at once through readQuiz() or ahead of time on
 * a worker thread. The worker reads the topics immediately, then waits on a promise before it
 * loads the pictures. toolkitStarted() fulfils that promise, and take() does so too before it
 * collects the result from the future.
 */
#include "screens/QuizReadAhead.h"

#include "pictures/PictureLoader.h"
#include "screens/Unit1.h"

#include <QThread>

#include <system_error>
#include <utility>

namespace trainer {
namespace {

std::vector<tzadanie> readTopics(const QuizLocation& quiz)
{
    return readQuizTaskFile(quiz, ReadDetail::TopicsOnly).topics;
}

TopicPicturesAhead loadFirstPictures(const QuizLocation& quiz, const std::vector<tzadanie>& topics)
{
    return loadFirstTopicPictures(PictureLoader(quiz.pictureRoot), topics, TForm1::rowsInFirstView(topics.size()),
                                  TForm1::picturePixels(TForm1::kRatioAhead));
}

}  // namespace

QuizRead readQuiz(const QuizLocation& quiz)
{
    QuizRead read{readTopics(quiz), {}};
    read.pictures = loadFirstPictures(quiz, read.topics);
    return read;
}

QuizReadAhead::QuizReadAhead(std::optional<QuizLocation> quiz) : quiz_(std::move(quiz))
{
    if (!quiz_)
        return;
    // The toolkit takes the first thread that uses it for its main thread,
    // where the application object must be made, and the read uses the
    // toolkit: that thread has to be the caller's.
    QThread::currentThread();
    toolkitStarted_ = std::make_unique<std::promise<void>>();
    // The lambda holds its own copy of the quiz, so moving this object does not disturb the
    // worker.
    const auto readWhenAllowed = [quiz = *quiz_](std::shared_future<void> toolkit) {
        QuizRead read{readTopics(quiz), {}};
        toolkit.wait();
        read.pictures = loadFirstPictures(quiz, read.topics);
        return read;
    };
    try {
        reading_ = std::async(std::launch::async, readWhenAllowed, toolkitStarted_->get_future().share());
    } catch (const std::system_error&) {
        toolkitStarted_.reset();
        reading_ = std::async(std::launch::deferred, readQuiz, *quiz_);
    }
}

QuizReadAhead::~QuizReadAhead()
{
    // A future from std::async blocks in its destructor until the worker ends, so a worker still
    // waiting on the promise must be released first or destruction would hang.
    toolkitStarted();
}

void QuizReadAhead::toolkitStarted()
{
    if (toolkitStarted_) {
        toolkitStarted_->set_value();
        toolkitStarted_.reset();
    }
}

QuizRead QuizReadAhead::take()
{
    toolkitStarted();
    return reading_.get();
}

}  // namespace trainer
