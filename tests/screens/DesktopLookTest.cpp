// On a desktop's screen, in the palettes desktops give: every caption of
// the quiz window reads at 4.5:1 or more, a disabled button looks disabled
// and an enabled one does not, and the control with the focus has a ring
// around it that stands out at 3:1 or more. Measured on the pixels of the
// screen, in an X display with a window manager.

#include "QuizFolder.h"
#include "TrainerWindows.h"

#include "screens/ReadableColours.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <cstdlib>
#include <map>
#include <memory>

using namespace trainer;
using namespace trainer::testing;

namespace {

// The palettes of three desktops: Qt's own light one, Adwaita-dark as the
// GTK theme gives it, and a black high-contrast one as set in qt6ct.
QPalette desktopPalette(const QString& name)
{
    QPalette palette = QApplication::style()->standardPalette();
    if (name == QStringLiteral("light"))
        return palette;
    struct Colours {
        QColor window, text, button, shadow, highlight, disabledText;
    };
    const Colours colours = name == QStringLiteral("Adwaita-dark")
                                ? Colours{"#353535", "#eeeeec", "#3c3c3c", "#191919", "#15539e", "#919190"}
                                : Colours{"#000000", "#ffffff", "#000000", "#000000", "#1aebff", "#7f7f7f"};
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = group == QPalette::Disabled ? colours.disabledText : colours.text;
        palette.setColor(group, QPalette::Window, colours.window);
        palette.setColor(group, QPalette::Base, colours.window);
        palette.setColor(group, QPalette::Button, colours.button);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Shadow, colours.shadow);
        palette.setColor(group, QPalette::Dark, colours.shadow);
        palette.setColor(group, QPalette::Highlight, colours.highlight);
    }
    return palette;
}

// What the screen shows of `rect` of `widget`, once drawn.
QImage onScreen(const QWidget& widget, QRect rect)
{
    QApplication::processEvents();
    QTest::qWait(100);
    const QPoint at = widget.mapToGlobal(rect.topLeft());
    return widget.screen()->grabWindow(0, at.x(), at.y(), rect.width(), rect.height()).toImage();
}

// The colour most pixels of `image` have.
QColor commonest(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, count] : counts)
        if (count > most)
            best = rgb, most = count;
    return QColor::fromRgb(best);
}

// The pixel of `image` that stands out most from `ground`: the colour of a
// text's strokes.
QColor strongest(const QImage& image, const QColor& ground)
{
    QColor best = ground;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); contrastRatio(pixel, ground) > contrastRatio(best, ground))
                best = pixel;
    return best;
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

}  // namespace

class DesktopLookTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void contrastIsMeasuredAsTheGuidelinesDefineIt();
    void continueCaptionReadsWellEnabledAndLooksDisabledDisabled_data();
    void continueCaptionReadsWellEnabledAndLooksDisabledDisabled();
    void focusedTopicHasARingThatStandsOut_data();
    void focusedTopicHasARingThatStandsOut();

private:
    void addPalettes();

    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
};

void DesktopLookTest::init()
{
    folder_ = std::make_unique<QuizFolder>();
    QVERIFY(folder_->isValid());
    folder_->writeQuiz({{QStringLiteral("Столицы"), QStringLiteral("a.bmp")}, {QStringLiteral("Реки"), QStringLiteral("b.bmp")}});
    folder_->writeFeedbackPictures();
}

void DesktopLookTest::cleanup()
{
    windows_.reset();
    folder_.reset();
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void DesktopLookTest::addPalettes()
{
    QTest::addColumn<QString>("palette");
    for (const char* name : {"light", "Adwaita-dark", "black high contrast"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void DesktopLookTest::contrastIsMeasuredAsTheGuidelinesDefineIt()
{
    struct Case {
        QColor a, b;
        double ratio;
    };
    for (const Case& c : {Case{Qt::black, Qt::white, 21.0}, Case{QColor("#767676"), Qt::white, 4.54},
                          Case{QColor("#767676"), QColor("#efefef"), 3.95}, Case{QColor("#191919"), QColor("#3c3c3c"), 1.59},
                          Case{QColor("#308cc6"), QColor("#efefef"), 3.21}, Case{Qt::red, Qt::red, 1.0}}) {
        QVERIFY2(qAbs(contrastRatio(c.a, c.b) - c.ratio) < 0.01, qPrintable(c.a.name() + u' ' + c.b.name()));
        QCOMPARE(contrastRatio(c.b, c.a), contrastRatio(c.a, c.b));
    }
}

void DesktopLookTest::continueCaptionReadsWellEnabledAndLooksDisabledDisabled_data()
{
    addPalettes();
}

void DesktopLookTest::continueCaptionReadsWellEnabledAndLooksDisabledDisabled()
{
    QFETCH(QString, palette);
    QApplication::setPalette(desktopPalette(palette));
    windows_ = std::make_unique<TrainerWindows>();
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->form1));
    windows_->clickTopic(QStringLiteral("Столицы"));
    TForm2& quiz = windows_->form2;
    QVERIFY(QTest::qWaitForWindowExposed(&quiz));
    auto* next = TrainerWindows::control<QPushButton>(quiz, "Button1");
    QCOMPARE(next->text(), QStringLiteral("Продолжить"));
    // The caption, away from the button's edges and the focus ring.
    const QRect caption = next->rect().adjusted(8, 8, -8, -8);

    const QImage enabled = onScreen(*next, caption);
    const QColor ground = commonest(enabled);
    const QColor text = strongest(enabled, ground);
    QVERIFY2(contrastRatio(text, ground) >= kReadableTextContrast,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), ground.name()).arg(contrastRatio(text, ground))));

    next->setEnabled(false);
    const QImage disabled = onScreen(*next, caption);
    const QColor disabledText = strongest(disabled, commonest(disabled));
    const QColor expected = desktopPalette(palette).color(QPalette::Disabled, QPalette::ButtonText);
    QVERIFY2(distance(disabledText, expected) <= 24, qPrintable(disabledText.name() + u' ' + expected.name()));
    QVERIFY2(distance(disabledText, text) > 60, qPrintable(disabledText.name() + u' ' + text.name()));
    next->setEnabled(true);
}

void DesktopLookTest::focusedTopicHasARingThatStandsOut_data()
{
    addPalettes();
}

void DesktopLookTest::focusedTopicHasARingThatStandsOut()
{
    QFETCH(QString, palette);
    QApplication::setPalette(desktopPalette(palette));
    windows_ = std::make_unique<TrainerWindows>();
    TForm1& main = windows_->form1;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The first topic has the focus from the start.
    QPushButton* first = main.topicButtons()[0];
    QPushButton* second = main.topicButtons()[1];
    QTRY_COMPARE(QApplication::focusWidget(), first);

    // Four pixels round each button: the ring would lie in the inner two.
    constexpr int kAround = 4;
    const QRect around = first->rect().adjusted(-kAround, -kAround, kAround, kAround);
    const QImage focused = onScreen(*first, around);
    const QImage unfocused = onScreen(*second, around);
    const QColor ground = unfocused.pixelColor(0, 0);
    for (const QImage* image : {&focused, &unfocused}) {
        // The outermost pixels are the panel's, focused or not.
        QVERIFY2(contrastRatio(image->pixelColor(0, around.height() / 2), ground) < 1.1, "left of the ring");
        QVERIFY2(contrastRatio(image->pixelColor(around.width() / 2, 0), ground) < 1.1, "above the ring");
    }
    // Every pixel of the two pixels just outside the focused button, on all
    // four sides, stands out from the panel; outside the other button none
    // does.
    int ring = 0;
    for (int y = 0; y < around.height(); ++y) {
        for (int x = 0; x < around.width(); ++x) {
            const bool inBand = (x >= kAround - 2 && x < around.width() - kAround + 2 && y >= kAround - 2
                                 && y < around.height() - kAround + 2)
                                && !(x >= kAround && x < around.width() - kAround && y >= kAround
                                     && y < around.height() - kAround);
            if (!inBand)
                continue;
            const double standsOut = contrastRatio(focused.pixelColor(x, y), ground);
            QVERIFY2(standsOut >= kVisibleFocusContrast,
                     qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(standsOut)));
            QVERIFY2(contrastRatio(unfocused.pixelColor(x, y), ground) < 1.5,
                     qPrintable(QStringLiteral("unfocused (%1, %2)").arg(x).arg(y)));
            ++ring;
        }
    }
    QCOMPARE(ring, 2 * 2 * (first->width() + 4) + 2 * 2 * first->height());
}

QTEST_MAIN(DesktopLookTest)
#include "DesktopLookTest.moc"
