/*
 * Ties the quiz open in the main window to its results folder. quizOpened finds the folder, and
 * the other steps depend on it: admitAttempt gets the pupil's name, attemptEnded builds a record
 * and hands it to the delivery queue, and showStatus brings the menu entry and the status line in
 * step. Delivery reports come back by signal and change only the status. Without a folder attempts
 * start unasked and nothing is sent.
 */
#include "screens/classroom/ClassroomSession.h"

#include "classroom/AttemptRecord.h"
#include "pictures/FeedbackPictures.h"
#include "pictures/PictureNames.h"
#include "screens/classroom/ClassResultsWindow.h"
#include "screens/classroom/PupilForm.h"
#include "screens/classroom/ResultsFolder.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace trainer {
namespace {

// Goes by the real user id; the USER variable serves only when the system has no entry for that
// id.
QString login()
{
    if (const passwd* entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

}  // namespace

ClassroomSession::ClassroomSession(QMainWindow& main, Outbox outbox) : main_(main), queue_(std::move(outbox))
{
    // Connected before the first delivery starts, so that its report is not missed.
    connect(&queue_, &DeliveryQueue::delivered, this, [this](const DeliveryReport& report) {
        waiting_ = report.waiting;
        deliveryProblem_ = report.problem;
        showStatus();
    });
    // Attempts of earlier runs that did not go; the outbox is on the
    // user's own disk, the results folders are looked at off this thread.
    if (QDir(queue_.outbox().folder()).exists())
        queue_.deliver();
}

// Defined here because the header only declares ClassResultsWindow, and destroying view_ needs the
// whole type.
ClassroomSession::~ClassroomSession() = default;

QString ClassroomSession::fullNameOfLogin()
{
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_gecos)
        return {};
    // By custom this field holds the full name first and then other details after commas: "Pupil
    // Five,Room 5" gives "Pupil Five".
    return QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).simplified();
}

void ClassroomSession::quizOpened(const QuizLocation& quiz, const std::vector<tzadanie>& topics,
                                  PictureLoader& pictures)
{
    folder_ = resultsFolderFor(quiz);
    if (folder_) {
        for (const FeedbackPictureFacts& facts : kFeedbackPictures)
            pictures.keepInMemory(facts.file);
        for (const tzadanie& topic : topics)
            pictures.keepInMemory(topicPictureName(topic));
    }
    showStatus();
}

bool ClassroomSession::admitAttempt(QWidget& parent)
{
    // The name is asked for once in a run: pupil_ stays set when another quiz is opened.
    if (!folder_ || pupil_)
        return true;
    PupilForm form(fullNameOfLogin(), &parent);
    if (form.exec() != QDialog::Accepted || form.pupil().isEmpty())
        return false;
    pupil_ = form.pupil();
    className_ = form.className();
    return true;
}

void ClassroomSession::attemptEnded(const AttemptLog& attempt, const std::string& quizFolder)
{
    if (!folder_)
        return;
    AttemptRecord record;
    record.id = newAttemptId();
    record.pupil = pupil_.value_or(QString()).toStdString();
    record.className = className_.toStdString();
    record.login = login().toStdString();
    record.machine = QSysInfo::machineHostName().toStdString();
    record.quiz = quizFolder;
    record.attempt = attempt;
    // This text stays in the status line until the next delivery report replaces it.
    if (!queue_.send(record, *folder_))
        deliveryProblem_ = QStringLiteral("попытка не сохранена в %1").arg(queue_.outbox().folder());
    showStatus();
}

void ClassroomSession::showStatus()
{
    // The action is made when a folder first turns up and afterwards only hidden or shown, so the
    // menu never gets a second one.
    if (folder_ && !teacherView_) {
        teacherView_ = new QAction(QStringLiteral("Итоги класса…"), &main_);
        connect(teacherView_, &QAction::triggered, this, &ClassroomSession::openTeacherView);
        main_.menuBar()->addAction(teacherView_);
    }
    if (teacherView_)
        teacherView_->setVisible(folder_.has_value());

    if (!folder_) {
        if (status_ && main_.statusBar()->isVisible()) {
            main_.statusBar()->hide();
            main_.setFixedHeight(heightWithoutStatus_);
        }
        return;
    }
    if (!status_) {
        status_ = new QLabel(&main_);
        status_->setTextFormat(Qt::PlainText);
        main_.statusBar()->addWidget(status_, 1);
        main_.statusBar()->setSizeGripEnabled(false);
    }
    if (!main_.statusBar()->isVisible() || heightWithoutStatus_ == 0) {
        // The height is noted before the bar appears: a window of 600 with a bar of 22 is fixed at
        // 622, and goes back to 600 when a quiz without a folder is opened.
        heightWithoutStatus_ = main_.height();
        main_.statusBar()->show();
        main_.setFixedHeight(heightWithoutStatus_ + main_.statusBar()->sizeHint().height());
    }
    QString text = QStringLiteral("Итоги попыток идут в папку %1").arg(QDir::toNativeSeparators(*folder_));
    if (waiting_ > 0)
        text += QStringLiteral(" · ждут отправки: %1 (%2)").arg(waiting_).arg(deliveryProblem_);
    else if (!deliveryProblem_.isEmpty())
        text += QStringLiteral(" · %1").arg(deliveryProblem_);
    status_->setText(text);
    status_->setAccessibleName(text);
}

void ClassroomSession::openTeacherView()
{
    if (!folder_)
        return;
    // A window closed earlier still exists with the attempts it has read, so it is shown again for
    // the same folder. Another folder gets a new window, and the old one is destroyed.
    if (!view_ || view_->folder() != *folder_)
        view_ = std::make_unique<ClassResultsWindow>(*folder_);
    view_->show();
    view_->raise();
    view_->activateWindow();
}

}  // namespace trainer
