#include "screens/FormSetup.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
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

}  // namespace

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

void centreOnScreen(QWidget& form)
{
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    form.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), screen->availableGeometry()).topLeft());
}

}  // namespace trainer
