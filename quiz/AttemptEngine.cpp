/*
 * Runs an attempt as a small state machine over the shared state, the view and a log.
 * startAttempt() reserves the slot and loads the items, prepare() then resets the counters and
 * draws the first question, and answer() and continueAttempt() alternate until finish() or
 * abandon() clears running_. Outside a running attempt the other operations do nothing, so
 * prepare() has to follow startAttempt().
 */
#include "quiz/AttemptEngine.h"

#include "quiz/LockingRule.h"

#include <array>
#include <utility>

namespace trainer {
namespace {

// A count as it reads after «меньше» or «не меньше»: "пяти" for 5. Counts
// above ten are written in digits.
std::string countAfterLessThan(std::size_t count)
{
    // Indexed by the count itself, so the eleven entries cover 0 to 10 and 11 comes out as "11".
    static constexpr std::array<const char*, 11> kWords{"нуля",  "одного", "двух",   "трёх",   "четырёх", "пяти",
                                                        "шести", "семи",   "восьми", "девяти", "десяти"};
    return count < kWords.size() ? kWords[count] : std::to_string(count);
}

std::string tooFewItemsRefusal(const std::string& topicName)
{
    const std::string minimum = countAfterLessThan(kMinimumItems);
    return "В теме «" + topicName + "» меньше " + minimum + " вопросов, а нужно не меньше " + minimum + ".";
}

}  // namespace

AttemptEngine::AttemptEngine(SharedState& state, RandomSource& random, Clock clock)
    : state_(state), random_(random),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); }))
{
}

StartResult AttemptEngine::startAttempt(std::size_t topicIndex)
{
    if (running_)
        return {false, {}};
    if (topicIndex >= state_.topics.size())
        return {false, "Нет темы с номером " + std::to_string(topicIndex + 1) + "."};
    tzadanie& topic = state_.topics[topicIndex];
    if (!hasEnoughItems(topic.items()))
        return {false, tooFewItemsRefusal(topic.name)};

    trez& slot = state_.results[state_.reserveResultSlot()];
    slot.started = clock_();
    log_ = AttemptLog{};
    log_.topic = topic.name;
    log_.modeName = modeName(state_.mode);
    log_.started = *slot.started;
    slot.quizFolder = state_.quizFolder;
    view_.caption = topic.name;
    state_.loadCurrent(topicIndex);
    topicIndex_ = topicIndex;
    running_ = true;
    return {true, {}};
}

StepResult AttemptEngine::prepare()
{
    if (!running_)
        return StepResult::Continues;
    view_.setPicture(FeedbackPicture::Start);
    // Only the counters of this attempt restart; totalErrors_ keeps adding up over all attempts of
    // this engine.
    errorCount_ = 0;
    questionNo_ = 0;
    log_.asked.clear();
    view_.errorDisplay = "0";
    return continueAttempt();
}

StepResult AttemptEngine::continueAttempt()
{
    if (!running_)
        return StepResult::Continues;
    // Tested before the view and questionNo_ change, so an attempt that ends here does not count a
    // question that was never drawn.
    if (!canDraw(state_.current))
        return finish();

    wrongTries_ = 0;
    view_.continueCaption = "Продолжить";
    view_.answersEnabled = true;
    view_.errorDisplayVisible = true;
    view_.questionVisible = true;
    view_.headingVisible = true;
    ++questionNo_;
    view_.heading = "Задание № " + std::to_string(questionNo_);
    for (AnswerView& answer : view_.answers)
        answer.visible = true;

    DrawnQuestion drawn = Zadanie(state_.current, random_);
    correctPos_ = drawn.correctPos;
    // The log copies the texts first, because the lines below move them out of `drawn` into the
    // view.
    log_.asked.push_back({drawn.question, drawn.answers[static_cast<std::size_t>(drawn.correctPos)], {}, false});
    view_.questionText = std::move(drawn.question);
    for (std::size_t j = 0; j < view_.answers.size(); ++j)
        view_.answers[j].text = std::move(drawn.answers[j]);
    return StepResult::Continues;
}

StepResult AttemptEngine::answer(int position)
{
    if (!running_ || !view_.answersEnabled || position < 0 || position >= kAnswerCount)
        return StepResult::Continues;
    AnswerView& chosen = view_.answers[static_cast<std::size_t>(position)];
    if (!chosen.visible)
        return StepResult::Continues;

    // Hiding the answer makes a second click on it return early above, so one wrong answer counts
    // once; its text stays usable below.
    chosen.visible = false;
    if (!log_.asked.empty()) {
        AskedQuestion& asked = log_.asked.back();
        // Has to be tested before the push_back, since an empty list is what marks the first
        // choice.
        if (asked.chosen.empty())
            asked.firstRight = position == correctPos_;
        asked.chosen.push_back(chosen.text);
    }
    if (position == correctPos_) {
        view_.answersEnabled = false;
        view_.setPicture(FeedbackPicture::Right);
        view_.questionText += "-" + chosen.text;
        // A right answer to the last question finishes at once: with 5 items, when questionNo_ is
        // 5. After a wrong or skipped last question, continueAttempt() finishes instead.
        if (state_.itemCount == static_cast<std::size_t>(questionNo_))
            return finish();
        return StepResult::Continues;
    }

    ++errorCount_;
    view_.errorDisplay = std::to_string(errorCount_);
    ++totalErrors_;
    view_.runningDisplay = std::to_string(totalErrors_);
    view_.setPicture(FeedbackPicture::Wrong);
    ++wrongTries_;
    // In training mode the first wrong answer gives 1 of 2 and leaves the answers open, the second
    // locks them; in control mode the first already does.
    if (wrongTries_ >= wrongAnswersThatLock(state_.mode))
        view_.answersEnabled = false;
    return StepResult::Continues;
}

void AttemptEngine::abandon()
{
    if (!running_)
        return;
    // Cleared before the listener is told, so it sees running() as false and a repeated abandon()
    // reports nothing.
    running_ = false;
    tellEnded(false);
}

void AttemptEngine::tellEnded(bool finished)
{
    if (!attemptEnded_)
        return;
    log_.ended = clock_();
    // Counts the question on screen too, even if it was not answered.
    log_.questions = static_cast<std::size_t>(questionNo_);
    log_.errors = static_cast<std::size_t>(errorCount_);
    log_.finished = finished;
    attemptEnded_(log_);
}

StepResult AttemptEngine::finish()
{
    // Starts from a copy of the slot, so that fields not set here, such as the start time, are
    // passed on to writeResult().
    trez result = state_.results.at(state_.resultCount);
    result.topic = state_.topics[topicIndex_].name;
    result.errors = static_cast<std::size_t>(errorCount_);
    result.total = static_cast<std::size_t>(questionNo_);
    result.modeName = modeName(state_.mode);
    state_.writeResult(std::move(result));
    running_ = false;
    tellEnded(true);
    return StepResult::Finished;
}

}  // namespace trainer
