// The results grid keeps its designed columns where they fit, and keeps
// every column in view when the rows need a vertical scroll bar; a topic
// cut to fit shows whole in a tooltip and to screen readers.

#include "RecordingErrorReporter.h"

#include "content/SharedState.h"
#include "screens/Unit3.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <numeric>

using namespace trainer;
using namespace trainer::testing;

namespace {

// Wider than its column when drawn, so it is the text that gets cut; the short topic below fits
// and needs no tooltip.
const QString kLongTopic = QStringLiteral("Последняя тема года: столицы государств Европы и Азии");
const QString kShortTopic = QStringLiteral("Реки");

// `rows` finished attempts, the first at the long topic, the others at the
// short one.
SharedState stateWithRows(int rows)
{
    // Each attempt reserves a slot before its result is written. The long topic goes in first, so
    // the loop starts at 1 and a call with 1 adds no short topic.
    SharedState state;
    state.reserveResultSlot();
    state.writeResult({kLongTopic.toStdString(), kModeNameTraining, 1, 5, {}, {}});
    for (int i = 1; i < rows; ++i) {
        state.reserveResultSlot();
        state.writeResult({kShortTopic.toStdString(), kModeNameControl, 0, 7, {}, {}});
    }
    return state;
}

QTableView& grid(const TForm3& form)
{
    return *form.findChild<QTableView*>(QStringLiteral("StringGrid1"));
}

}  // namespace

// Both tests build a SharedState directly and show a results window over it, without playing a
// quiz. One measures the columns for different row counts. The other sends tooltip events to
// chosen cells and then asks the accessibility interface for the same topic.
class ResultsGridTest : public QObject {
    Q_OBJECT

private slots:
    void everyColumnStaysInViewWithOrWithoutTheScrollBar_data();
    void everyColumnStaysInViewWithOrWithoutTheScrollBar();
    void cutTopicShowsWholeInATooltipAndToScreenReaders();
};

void ResultsGridTest::everyColumnStaysInViewWithOrWithoutTheScrollBar_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1 row") << 1 << false;
    // 12 and 13 stand on either side of the limit: 12 rows still fit, and the thirteenth brings
    // the scroll bar.
    QTest::newRow("12 rows") << 12 << false;
    QTest::newRow("13 rows") << 13 << true;
    QTest::newRow("300 rows") << 300 << true;
}

void ResultsGridTest::everyColumnStaysInViewWithOrWithoutTheScrollBar()
{
    QFETCH(int, rows);
    QFETCH(bool, scrolls);
    const SharedState state = stateWithRows(rows);
    RecordingErrorReporter reporter;
    TForm3 results(state, reporter);
    results.show();
    // The layout and the scroll bar settle once the window is on screen, so nothing is measured
    // before that.
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QTableView& table = grid(results);

    QCOMPARE(table.verticalScrollBar()->isVisible(), scrolls);
    QVERIFY(!table.horizontalScrollBar()->isVisible());
    const int last = table.model()->columnCount() - 1;
    // The viewport excludes the vertical scroll bar, so this requires the right edge of the last
    // column to stay clear of it.
    QVERIFY(table.columnViewportPosition(last) + table.columnWidth(last) <= table.viewport()->width());
    // Starts at 1 because the topic column alone gives up width for the scroll bar; the others
    // keep their designed widths in both cases.
    for (int column = 1; column <= last; ++column)
        QCOMPARE(table.columnWidth(column), TForm3::kColumnWidths[column]);
    if (!scrolls)
        QCOMPARE(table.columnWidth(0), TForm3::kColumnWidths[0]);
    else
        QVERIFY(table.columnWidth(0) < TForm3::kColumnWidths[0]);
}

void ResultsGridTest::cutTopicShowsWholeInATooltipAndToScreenReaders()
{
    const SharedState state = stateWithRows(2);
    RecordingErrorReporter reporter;
    TForm3 results(state, reporter);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QTableView& table = grid(results);

    struct Case {
        int row;
        int column;
        QString tip;  // empty: none
    };
    for (const Case& c : {Case{0, 0, kLongTopic}, Case{1, 0, QString()}, Case{0, 3, QString()}}) {
        // A tooltip left from the case before would satisfy or spoil the next check. Hiding can
        // take a moment, so the test waits until it is gone.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QRect cell = table.visualRect(table.model()->index(c.row, c.column));
        // The event carries the cell's centre twice, in viewport and in screen coordinates.
        // Sending it directly avoids moving the mouse and waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, cell.center(), table.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(table.viewport(), &help);
        if (c.tip.isEmpty()) {
            QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), c.tip);
        }
    }

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&table);
    QVERIFY(grid && grid->tableInterface());
    // cellAt() counts rows and columns without the headers, so 0, 0 is the long topic. Its
    // accessible name must be the full text although the drawn one is cut.
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), kLongTopic);
}

QTEST_MAIN(ResultsGridTest)
#include "ResultsGridTest.moc"
