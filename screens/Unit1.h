#pragma once

#include "content/SharedState.h"
#include "pictures/PictureLoader.h"
#include "quiz/AttemptEngine.h"
#include "screens/Accessibility.h"
#include "screens/ErrorReporter.h"

#include <QMainWindow>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace Ui {
class TForm1;
}

namespace trainer {

// The main window: one picture and one button per topic of the task file,
// under "Настройки" the choice between control and training mode,
// «Открыть…» (Ctrl+O), which asks for another quiz, and the quiz editor's
// «Создать викторину…» (Ctrl+N) and «Изменить викторину…» (Ctrl+E).
class TForm1 : public QMainWindow, private LazyRows {
    Q_OBJECT

public:
    // Client area below the menu bar.
    static constexpr int kClientWidth = 886;
    static constexpr int kClientHeight = 634;

    // Asks the user for a quiz: gets the window, returns the folder or task
    // file chosen, or an empty string when the user cancels.
    using QuizQuestion = std::function<QString(QWidget& window)>;

    // Builds the window and runs FormCreate, which sets the start-up values
    // and leaves the topics empty until showTopics(). Errors go to
    // `reporter`. Every reference must outlive the window.
    TForm1(SharedState& state, AttemptEngine& engine, ErrorReporter& reporter, const PictureLoader& pictures,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // Replaces the rows with one row per topic of the shared state, the
    // panel scrolled to its top. The rows made at once load their pictures
    // and report those that cannot be shown. Once the window has been
    // painted, the pictures of the rows still not made are checked, and
    // those that fail are reported, in topic order.
    void showTopics();

    // The size in device pixels of a topic picture on a screen of
    // `devicePixelRatio`, the most its picture is decoded at.
    static QSize picturePixels(qreal devicePixelRatio);

    // Replaces the dialog that asks for a quiz.
    void setQuizQuestion(QuizQuestion question);

    // Asked when a topic button is pressed, before the attempt starts:
    // false leaves the topic unstarted. None: every attempt may start.
    using AttemptGate = std::function<bool()>;
    void setAttemptGate(AttemptGate gate) { attemptGate_ = std::move(gate); }

    // The topic pictures and buttons, one slot of each per topic, in topic
    // order. A topic's row is made when it comes into the visible part of
    // the panel or Tab reaches it; until then both slots are null.
    const std::vector<QLabel*>& topicImages() const { return topicImages_; }
    const std::vector<QPushButton*>& topicButtons() const { return topicButtons_; }

signals:
    // A topic button started an attempt; the quiz window is to be shown.
    void attemptStarted();
    // «Открыть…»: the user chose the folder or task file `path`.
    void quizChosen(const QString& path);
    // «Создать викторину…»: a new quiz is to be made in the quiz editor.
    void newQuizAsked();
    // «Изменить викторину…»: the quiz shown is to be opened in the editor.
    void editQuizAsked();

protected:
    // Enter on a focused button presses it, as Space does: a topic button
    // opens its topic, «Принять» takes the mode. Escape leaves the mode
    // setting without changing the mode.
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go round the topics in topic order, from the last
    // back to the first and the other way, rows not made yet included.
    bool focusNextPrevChild(bool next) override;
    // The first paint lets the topic pictures' checks start.
    void paintEvent(QPaintEvent* event) override;
    // The window shows with a control that has the focus: the one that had
    // it when the window was hidden, such as the topic chosen, or else the
    // first topic.
    void showEvent(QShowEvent* event) override;

private:
    // Start-up values: no results, training mode, no topics.
    void FormCreate();
    void layOutTopics();
    // Gives the first topic the focus, when the topics are shown.
    void focusFirstTopic();
    // Checks the pictures of the rows not made yet once the window has
    // been painted: at once if it has, else after its first paint.
    void checkOtherPicturesOncePainted();
    // Checks the pictures of the rows not made yet without decoding them
    // and reports those that fail, so that every topic picture that cannot
    // be shown is reported just after the topics are shown, in topic order.
    void reportPicturesOfRowsNotMade();
    // Makes every row not made yet that is visible.
    void makeRowsInView();
    void makeRow(std::size_t i);
    // Where row `i` is in the topic panel: its top edge.
    int rowTop(int i) const;

    // The topic rows as screen readers find them, made or not.
    int rowCount() const override;
    std::vector<QWidget*> rowControls(int row) const override;
    QString rowName(int row) const override;
    QRect rowControlRect(int row, int control) const override;
    void pressRow(int row) override;

    // A topic button: starts an attempt at topic `tag`, or tells the user
    // why the topic cannot start.
    void Click(std::size_t tag);
    // "Настройки": the mode setting replaces the topics.
    void N1Click();
    // "Принять": the topics come back and the chosen mode takes effect.
    void Button1Click();
    // Escape in the mode setting: the topics come back and the setting
    // shows the mode in effect again.
    void leaveModeSetting();
    // The mode setting gives way to the topics.
    void showTopicsAgain();
    // «Открыть…».
    void openClick();

    std::unique_ptr<Ui::TForm1> ui;
    SharedState& state_;
    AttemptEngine& engine_;
    ErrorReporter& reporter_;
    const PictureLoader& pictures_;
    QuizQuestion askQuiz_;
    AttemptGate attemptGate_;
    std::vector<QLabel*> topicImages_;
    std::vector<QPushButton*> topicButtons_;
    // Per topic: its picture has not been reported, so its row loads it; a
    // picture already reported, by its row or by the checks, is not loaded
    // or reported again.
    std::vector<bool> pictureChecked_;
    // The window has been painted at least once.
    bool painted_ = false;
    // The topics' pictures are to be checked once the window is painted.
    bool checksWaitForPaint_ = false;
    // The layout of the rows: the gap between them and the panel's middle
    // line as it was before the panel grew to hold them.
    int rowGap_ = 0;
    int rowMiddle_ = 0;
    // The sizes of the scrolling area and the panel as designed, before
    // the rows of a quiz made the panel grow.
    QSize designedAreaSize_;
    QSize designedPanelSize_;
};

}  // namespace trainer
