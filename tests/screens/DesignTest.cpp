/*
 * Shows the three windows once, then only reads them: the tests compare position, size, caption,
 * visibility and font with tables of expected values. The quiz folder is filled before the windows
 * are made and is removed after them, and all tests share this one set of windows. No test clicks
 * or changes anything, so each one sees the same starting state whatever ran before it. A function
 * ending in _data fills a table, and Qt Test runs the function of the same name once for each row.
 */
#include "QuizFolder.h"
#include "TrainerWindows.h"

#include <QFontInfo>
#include <QMenuBar>
#include <QTest>

using namespace trainer;
using namespace trainer::testing;

// The designed controls of the three windows: place, size, caption and
// visibility before anything has happened.
class DesignTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void windowsHaveTheirDesignedFrames();
    void missingFontsFallBackToSansSerifOfTheSameSize_data();
    void missingFontsFallBackToSansSerifOfTheSameSize();
    void controlsBelowTheBottomPanelAreClippedAway();

private:
    QWidget& form(const QString& name);

    // Declared before windows_, so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
};

void DesignTest::initTestCase()
{
    folder_ = std::make_unique<QuizFolder>();
    folder_->writeQuiz({{QStringLiteral("Тема"), QStringLiteral("t.bmp")}});
    folder_->writeFeedbackPictures();
    // The quiz and its pictures are on disk by now, so whatever the windows read while being made
    // is there.
    windows_ = std::make_unique<TrainerWindows>();
    // The casts give the braced list one element type; pointers to three different classes would
    // not compile here.
    for (QWidget* window : {static_cast<QWidget*>(&windows_->form1), static_cast<QWidget*>(&windows_->form2),
                            static_cast<QWidget*>(&windows_->form3)}) {
        window->show();
        // Positions and visible regions count only once the window is on the screen. A failure
        // here makes Qt Test skip all the tests.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
}

void DesignTest::cleanupTestCase()
{
    // The windows go first, while the folder still exists.
    windows_.reset();
    folder_.reset();
}

QWidget& DesignTest::form(const QString& name)
{
    if (name == QStringLiteral("Form1"))
        return windows_->form1;
    if (name == QStringLiteral("Form2"))
        return windows_->form2;
    // Any name other than the two above ends here, so a misspelt form name in a row is looked up
    // in form3.
    return windows_->form3;
}

void DesignTest::controlsSitWhereDesigned_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");  // an empty size: sized to its text
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hidden");

    const auto row = [](const char* formName, const char* control, const char* parent, QRect place, QString caption,
                        bool hidden) {
        // Names the row after form and control, such as Form2.Panel5, so that a failure tells
        // which control is meant.
        QTest::addRow("%s.%s", formName, control) << QString::fromLatin1(formName) << QString::fromLatin1(control)
                                                  << QString::fromLatin1(parent) << place << caption << hidden;
    };
    row("Form1", "Panel1", "TopicArea", {0, 0, 886, 654}, {}, false);
    row("Form1", "RadioGroup1", "centralwidget", {304, 112, 185, 105}, QStringLiteral("Режим:"), true);
    // The {} is a null rectangle: position 0, 0 and no size.
    row("Form1", "RadioGroup1Item0", "RadioGroup1", {}, QStringLiteral("Контроль"), true);
    row("Form1", "RadioGroup1Item1", "RadioGroup1", {}, QStringLiteral("Обучение"), true);
    row("Form1", "Button1", "centralwidget", {416, 224, 75, 25}, QStringLiteral("Принять"), true);
    row("Form2", "Image1", "TForm2", {0, 264, 433, 281}, {}, false);
    row("Form2", "Panel2", "TForm2", {433, 0, 456, 545}, {}, false);
    row("Form2", "Button1", "TForm2", {584, 584, 161, 49}, QStringLiteral("Начать"), false);
    row("Form2", "Panel3", "TForm2", {0, 545, 433, 112}, {}, false);
    // Panel3 is 112 high, so this label at y 160 and Panel5 at y 184 lie wholly below its bottom
    // edge. They still count as visible here, since being clipped is not being hidden.
    row("Form2", "Label3", "Panel3", {32, 160, 0, 16}, QStringLiteral("Число ошибок:"), false);
    row("Form2", "Label4", "Panel3", {24, 8, 0, 16}, QStringLiteral("Число ошибок:"), true);
    row("Form2", "Panel5", "Panel3", {32, 184, 369, 41}, QStringLiteral("0"), false);
    row("Form2", "Panel6", "Panel3", {24, 40, 377, 41}, QStringLiteral("0"), true);
    row("Form2", "Panel1", "TForm2", {0, 0, 433, 264}, {}, false);
    row("Form2", "Label1", "Panel1", {24, 80, 0, 0}, QStringLiteral("Label1"), true);
    row("Form2", "Label2", "Panel1", {24, 16, 0, 0}, QStringLiteral("Задание № "), true);
    row("Form3", "Panel1", "TForm3", {64, 16, 489, 393}, {}, false);
    row("Form3", "Label1", "Panel1", {224, 8, 0, 29}, QStringLiteral("Итоги"), false);
    row("Form3", "StringGrid1", "Panel1", {8, 40, 473, 313}, {}, false);
    row("Form3", "Button1", "Panel1", {360, 360, 121, 25}, QStringLiteral("Закрыть"), false);
}

void DesignTest::controlsSitWhereDesigned()
{
    QFETCH(QString, formName);
    QFETCH(QString, control);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(bool, hidden);

    const QWidget* widget = form(formName).findChild<QWidget*>(control);
    QVERIFY(widget);
    // Climbs from the immediate parent, so a control may sit deeper inside the named parent, in a
    // layout's holder for example. The climb ends at null when no ancestor has the name.
    const QWidget* holder = widget->parentWidget();
    while (holder && holder->objectName() != parent)
        holder = holder->parentWidget();
    QVERIFY2(holder, "not inside its designed parent");
    // A rectangle is empty when either side is zero. Label3's {32, 160, 0, 16} therefore takes the
    // second branch: position 32, 160, at least as wide as its size hint, exactly 16 high. With a
    // height of 0, as for Label1, the height is not compared.
    if (!place.isEmpty()) {
        QCOMPARE(widget->geometry(), place);
    } else {
        // The position is relative to the immediate parent, which need not be the one named in the
        // row.
        QCOMPARE(widget->pos(), place.topLeft());
        QVERIFY2(widget->width() >= widget->sizeHint().width(), "the text does not fit");
        if (place.height() > 0)
            QCOMPARE(widget->height(), place.height());
    }
    // True only when the control and all its ancestors are shown, so an item inside the hidden
    // RadioGroup1 counts as hidden too.
    QCOMPARE(widget->isVisible(), !hidden);
    // An empty caption in the row means that it is not compared, not that it must be empty. A
    // group box keeps its caption in the title property, labels and buttons in text.
    if (!caption.isEmpty())
        QCOMPARE(widget->property(widget->inherits("QGroupBox") ? "title" : "text").toString(), caption);
}

void DesignTest::windowsHaveTheirDesignedFrames()
{
    TForm1& main = windows_->form1;
    QCOMPARE(main.windowTitle(), QStringLiteral("Form1"));
    // The height of the menu bar depends on style and font, so it is read from the bar and not
    // written as a number.
    QCOMPARE(main.centralWidget()->geometry(), QRect(0, main.menuBar()->height(), 886, 634));
    // QRect::bottom() is the last row inside: a bar at y 0 that is 20 high has bottom 19, and the
    // next widget starts at 20.
    QCOMPARE(main.menuBar()->geometry().bottom() + 1, main.centralWidget()->y());
    // Equal limits fix the size of the window. The same is asked of form2 below, while form3 must
    // stay resizable.
    QCOMPARE(main.minimumSize(), main.maximumSize());
    const QList<QAction*> menu = main.menuBar()->actions();
    QCOMPARE(menu.size(), 5);
    QCOMPARE(menu.front()->objectName(), QStringLiteral("N1"));
    QCOMPARE(menu.front()->text(), QStringLiteral("Настройки"));
    QVERIFY(!menu.front()->menu());
    QCOMPARE(menu[1]->text(), QStringLiteral("Открыть…"));
    QCOMPARE(menu[1]->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(menu[2]->text(), QStringLiteral("Создать викторину…"));
    QCOMPARE(menu[3]->text(), QStringLiteral("Изменить викторину…"));
    QCOMPARE(menu[4]->text(), QStringLiteral("Печать теста…"));
    for (const QAction* item : menu)
        QVERIFY(!item->menu());

    TForm2& quiz = windows_->form2;
    QCOMPARE(quiz.size(), QSize(889, 654));
    QCOMPARE(quiz.minimumSize(), quiz.maximumSize());

    TForm3& results = windows_->form3;
    QCOMPARE(results.windowTitle(), QStringLiteral("3"));
    QCOMPARE(results.size(), QSize(696, 480));
    // For a top-level window pos() is the corner of its outer frame, title bar included, where
    // geometry() would give the inner area.
    QCOMPARE(results.pos(), QPoint(457, 295));
    QVERIFY(results.minimumSize() != results.maximumSize());
}

void DesignTest::missingFontsFallBackToSansSerifOfTheSameSize_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // Qt Test turns the plain literals into QString. The numbers and flags must have exactly the
    // types of their columns, or the run aborts.
    QTest::newRow("main window") << "Form1" << "TForm1" << "MS Sans Serif" << 8 << false << false;
    QTest::newRow("continue button") << "Form2" << "Button1" << "MS Sans Serif" << 10 << true << false;
    QTest::newRow("question") << "Form2" << "Label1" << "MS Sans Serif" << 10 << true << false;
    QTest::newRow("heading") << "Form2" << "Label2" << "MS Sans Serif" << 10 << false << false;
    QTest::newRow("error display") << "Form2" << "Panel6" << "Segoe UI" << 10 << true << true;
    QTest::newRow("answer button") << "Form2" << "answerButton0" << "MS Sans Serif" << 10 << false << false;
    QTest::newRow("results title") << "Form3" << "Label1" << "MS Sans Serif" << 18 << false << false;
    QTest::newRow("results grid") << "Form3" << "StringGrid1" << "MS Sans Serif" << 8 << false << false;
}

void DesignTest::missingFontsFallBackToSansSerifOfTheSameSize()
{
    QFETCH(QString, formName);
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QWidget& window = form(formName);
    // findChild looks only at descendants, so a row that names the window itself, such as TForm1,
    // needs the comparison first.
    const QWidget* widget = window.objectName() == control ? &window : window.findChild<QWidget*>(control);
    QVERIFY(widget);
    const QFont font = widget->font();
    // QFont answers with the family that was asked for, installed or not. The style hint is what
    // guides the choice of a substitute.
    QCOMPARE(font.family(), family);
    QCOMPARE(font.styleHint(), QFont::SansSerif);
    QCOMPARE(font.pointSize(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    // QFontInfo describes the font really used, so this line checks that a substitute keeps the
    // size.
    QCOMPARE(QFontInfo(font).pointSize(), points);
}

void DesignTest::controlsBelowTheBottomPanelAreClippedAway()
{
    for (const char* name : {"Label3", "Panel5"}) {
        const QWidget* widget = TrainerWindows::control(windows_->form2, name);
        // isHidden() tells only whether the control itself was hidden. The empty visible region
        // below comes from clipping by the parents.
        QVERIFY(!widget->isHidden());
        QVERIFY2(widget->visibleRegion().isEmpty(), name);
    }
}

QTEST_MAIN(DesignTest)
#include "DesignTest.moc"
