#pragma once

#include "content/QuizLocation.h"
#include "content/Records.h"
#include "delivery/DeliveryQueue.h"
#include "pictures/PictureLoader.h"
#include "quiz/AttemptLog.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMainWindow;

namespace trainer {

class ClassResultsWindow;

// The computer room's side of the program: while the quiz open has a
// results folder, it asks who takes the quiz before the first attempt of
// the run, sends every attempt that ends there through the outbox, shows
// where the results go in a line under the main window's topics, and
// offers the teacher's view «Итоги класса» in the main window's menu.
// While the quiz has no results folder it does nothing at all.
//
// What the outbox holds from earlier runs starts on its way when the
// session is made.
class ClassroomSession : public QObject {
    Q_OBJECT

public:
    // `main` is the main window; it must outlive the session.
    explicit ClassroomSession(QMainWindow& main, Outbox outbox = Outbox());
    ~ClassroomSession() override;

    // A quiz was opened in the main window: finds its results folder and,
    // when there is one, reads the quiz's pictures into `pictures` now, so
    // that no attempt reads the quiz folder again.
    void quizOpened(const QuizLocation& quiz, const std::vector<tzadanie>& topics, PictureLoader& pictures);

    // The results folder of the quiz open, if any.
    const std::optional<QString>& resultsFolder() const { return folder_; }

    // Asked before an attempt starts: true when it may. With a results
    // folder and no pupil named yet in this run, asks for the pupil's name
    // and class over `parent`; cancelling it keeps the attempt from
    // starting.
    bool admitAttempt(QWidget& parent);

    // An attempt ended: sent to the results folder, with a results folder.
    void attemptEnded(const AttemptLog& attempt, const std::string& quizFolder);

    const DeliveryQueue& queue() const { return queue_; }

    // The login's full name as the system knows it, else empty.
    static QString fullNameOfLogin();

private:
    void showStatus();
    void openTeacherView();

    QMainWindow& main_;
    DeliveryQueue queue_;
    std::optional<QString> folder_;
    std::optional<QString> pupil_;
    QString className_;
    QAction* teacherView_ = nullptr;
    QLabel* status_ = nullptr;
    int heightWithoutStatus_ = 0;
    QString deliveryProblem_;
    std::size_t waiting_ = 0;
    std::unique_ptr<ClassResultsWindow> view_;
};

}  // namespace trainer
