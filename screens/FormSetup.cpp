#include "screens/FormSetup.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <algorithm>

namespace trainer {
namespace {

void markSansSerif(QWidget& widget)
{
    QFont font = widget.font();
    font.setStyleHint(QFont::SansSerif);
    widget.setFont(font);
}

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

void useFallbackFonts(QWidget& form)
{
    markSansSerif(form);
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont))
            markSansSerif(*control);
    }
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

void centreOnScreen(QWidget& form)
{
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    form.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), screen->availableGeometry()).topLeft());
}

}  // namespace trainer
