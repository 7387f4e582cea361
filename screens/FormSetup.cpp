#include "screens/FormSetup.h"

#include "screens/Accessibility.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <algorithm>

namespace trainer {
namespace {

// `text` broken into lines no wider than `width` in `font`: at spaces where
// possible, inside a word where it is longer than a line.
QString wrapToWidth(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        while (part.endsWith(u' '))
            part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    return lines.join(u'\n');
}

// The style of the desktop, but with the menu bar's keyboard use on, which
// some desktops' styles leave off.
class KeyboardMenuBarStyle : public QProxyStyle {
public:
    explicit KeyboardMenuBarStyle(QStyle* base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void setAccessibleNameOnChange(QWidget& widget, const QString& name)
{
    if (widget.accessibleName() != name)
        widget.setAccessibleName(name);
}

void setAccessibleDescriptionOnChange(QWidget& widget, const QString& description)
{
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

void useFallbackFonts(const QWidget& form)
{
    // Every font of a window and its controls is resolved against the
    // application's font for its class, and takes its style hint from it,
    // since the designed fonts set only family, size and weight. Hinting
    // the fonts once they are set would look each one up twice.
    const char* formClass = form.metaObject()->className();
    QFont font = QApplication::font(formClass);
    if ((font.resolveMask() & QFont::StyleHintResolved) && font.styleHint() == QFont::SansSerif)
        return;
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font, formClass);
}

void fitWidthToText(QLabel& label)
{
    label.resize(std::max(label.width(), label.sizeHint().width()), label.height());
}

void setFittingText(QPushButton& button, const QString& text, const QFont& designed)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QSize frame = button.style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), &button);
    const QSize room = button.size() - frame;

    QFont font = designed;
    QString shown;
    for (;;) {
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(text) <= room.width()) {
            shown = text;
            break;
        }
        shown = wrapToWidth(text, font, room.width());
        if (metrics.size(0, shown).height() <= room.height() || font.pointSize() <= kSmallestFittingPoints)
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    button.setFont(font);
    button.setText(shown.replace(u'&', QStringLiteral("&&")));
    setAccessibleNameOnChange(button, text);
}

void setWrappingText(QLabel& label, const QString& text, int maxWidth)
{
    label.setWordWrap(false);
    label.setText(wrapToWidth(text, label.font(), maxWidth));
    setAccessibleNameOnChange(label, text);
    label.adjustSize();
}

void setDisplayedValue(QLabel& display, const QString& caption, const QString& value)
{
    display.setText(value);
    setAccessibleNameOnChange(display, caption + QStringLiteral(": ") + value);
}

void setWindowTitleAsWritten(QWidget& form, const QString& title)
{
    // The toolkit shows "[*][*]" as "[*]".
    form.setWindowTitle(QString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void fixClientSize(QWidget& form, QSize size)
{
    form.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    form.setFixedSize(size);
}

void useMenuBarFromKeyboard(QMenuBar& bar)
{
    auto* style = new KeyboardMenuBarStyle(QStyleFactory::create(bar.style()->name()));
    style->setParent(&bar);
    bar.setStyle(style);

    // The bar tells screen readers of its item once more after the item's
    // action has moved the focus, so the control that has the focus is then
    // presented to them again.
    QObject::connect(&bar, &QMenuBar::triggered, &bar, [&bar] {
        QMetaObject::invokeMethod(
            &bar,
            [&bar] {
                QWidget* focused = QApplication::focusWidget();
                if (focused && focused != &bar)
                    moveFocusToBeRead(*focused);
            },
            Qt::QueuedConnection);
    });

    auto* toBar = new QShortcut(QKeySequence(Qt::Key_F10), bar.window());
    QObject::connect(toBar, &QShortcut::activated, &bar, [&bar] {
        if (bar.actions().isEmpty())
            return;
        bar.setFocus(Qt::MenuBarFocusReason);
        bar.setActiveAction(bar.actions().constFirst());
    });
}

void centreOnScreen(QWidget& form)
{
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    form.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), screen->availableGeometry()).topLeft());
}

}  // namespace trainer
