#pragma once

#include "content/QuizLocation.h"
#include "content/Records.h"
#include "pictures/TopicPicture.h"

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace trainer {

// A quiz's topics and the pictures of those the main window shows first.
struct QuizRead {
    std::vector<tzadanie> topics;
    TopicPicturesAhead pictures;
};

// Reads the task file of `quiz` and loads the topic pictures the main
// window shows first; throws what reading throws.
QuizRead readQuiz(const QuizLocation& quiz);

// The program's first quiz, read as readQuiz does on a thread of its own.
// The task file is read from the moment this is made: that needs no
// application object, so the program makes this first and the read
// overlaps the toolkit's start. The pictures are loaded once the toolkit
// has started (toolkitStarted()), since the toolkit's plugins, which read
// them, are not to be looked for while the application object is being
// made. When no thread can be had, the whole read runs when take() is
// called.
class QuizReadAhead {
public:
    // Starts reading `quiz`; without a quiz there is nothing to read.
    explicit QuizReadAhead(std::optional<QuizLocation> quiz);
    QuizReadAhead(QuizReadAhead&&) = default;
    // Lets the read finish, if it still waits to load the pictures.
    ~QuizReadAhead();

    // The quiz being read, if any.
    const std::optional<QuizLocation>& quiz() const { return quiz_; }

    // Tells the read that the application object is made, or that none
    // will be: it goes on to the pictures. Later calls do nothing.
    void toolkitStarted();

    // Waits for the read and gives what it found, or throws what it threw.
    // Only once, and only with a quiz; calls toolkitStarted() first.
    QuizRead take();

private:
    std::optional<QuizLocation> quiz_;
    std::unique_ptr<std::promise<void>> toolkitStarted_;
    std::future<QuizRead> reading_;
};

}  // namespace trainer
