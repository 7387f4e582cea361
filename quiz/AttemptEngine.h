#pragma once

#include "content/SharedState.h"
#include "quiz/AttemptLog.h"
#include "quiz/QuizView.h"
#include "quiz/RandomSource.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace trainer {

// What an operation tells the window that called it.
enum class StepResult {
    Continues,  // the attempt goes on in the quiz window
    Finished,   // the result is written; the results window is next
};

// The answer to a request to start a topic.
struct StartResult {
    bool started = false;
    // Why the topic cannot start, for the user; empty when it started, and
    // when the request was dropped because an attempt runs already.
    std::string refusal;
};

// The rules of one attempt at a topic: starting it, preparing the quiz
// window, moving on to the next question, judging answers under the two
// modes, counting errors and writing the result into its slot.
//
// It works on the shared state and on a QuizView that the quiz window
// shows one to one. Every operation completes its change of state before it
// returns; showing pictures is left to the window.
class AttemptEngine {
public:
    // Tells the time at which an attempt starts and ends.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Hears of every attempt that ends, finished or abandoned, once, after
    // the engine's own state has changed.
    using AttemptEnded = std::function<void(const AttemptLog&)>;

    // `clock` is the system clock unless given.
    AttemptEngine(SharedState& state, RandomSource& random, Clock clock = {});

    // Starts an attempt at topics[topicIndex]: reserves the next result
    // slot, noting in it the time from the clock and the quiz's folder
    // name, sets the caption to the topic's name and copies the topic's
    // items into `current`. A topic with fewer than five items, or an
    // index out of range, is refused before anything changes. While an
    // attempt runs (from its start until it finishes or is abandoned) a
    // request to start one is dropped, however it came: it changes nothing
    // and has nothing to tell.
    StartResult startAttempt(std::size_t topicIndex);

    // Run when the quiz window is shown: start picture, counters to zero,
    // then the first question. Does nothing when no attempt runs.
    StepResult prepare();

    // The continue button: the next question, skipping the one on screen
    // if it was not answered. Finishes the attempt when every item has been
    // asked already.
    StepResult continueAttempt();

    // Answer button `position`. Ignored unless an attempt runs, the answers
    // take clicks and that answer is visible.
    StepResult answer(int position);

    // The quiz window was closed before the end: its result slot stays empty.
    void abandon();

    // `listener` hears of every attempt that ends from now on; an empty
    // one hears nothing.
    void setAttemptEnded(AttemptEnded listener) { attemptEnded_ = std::move(listener); }

    bool running() const { return running_; }
    const QuizView& view() const { return view_; }

    int questionNo() const { return questionNo_; }
    int errorCount() const { return errorCount_; }
    int wrongTries() const { return wrongTries_; }
    int correctPos() const { return correctPos_; }
    int totalErrors() const { return totalErrors_; }

private:
    StepResult finish();
    // Tells the listener of the attempt just ended.
    void tellEnded(bool finished);

    SharedState& state_;
    RandomSource& random_;
    Clock clock_;
    QuizView view_;
    bool running_ = false;
    std::size_t topicIndex_ = 0;  // of the running attempt
    int questionNo_ = 0;
    int errorCount_ = 0;
    int wrongTries_ = 0;
    int correctPos_ = 0;
    int totalErrors_ = 0;
    AttemptEnded attemptEnded_;
    AttemptLog log_;  // of the running attempt
};

}  // namespace trainer
