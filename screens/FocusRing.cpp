/*
 * Follows the application's keyboard focus and keeps one focus frame around the focused control of
 * a window. The focus connection has the window as its context, so it ends when the window does.
 * The frame is made when a control of the window first gets the focus, and then moves from control
 * to control. The private style gives the frame its margin, mask and colour.
 */
#include "screens/FocusRing.h"

#include "screens/ReadableColours.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <memory>

namespace trainer {
namespace {

constexpr int kRingWidth = 2;

// The desktop's style with its focus frame drawn as a solid ring of
// kRingWidth pixels outside the control.
class FocusRingStyle : public QProxyStyle {
public:
    // A new instance of the style is made by name because the proxy takes ownership of its base,
    // and the application's own style must stay with the application.
    FocusRingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return kRingWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Above its neighbours too, which may touch the control.
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask) {
            if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData); mask && option) {
                const QRect outer = option->rect;
                // The outer rectangle less the same one drawn in by the ring's width on each side:
                // a frame of 104 by 34 pixels gets a hole of 100 by 30. The control shows through
                // the hole, so drawControl can fill the whole rectangle.
                mask->region = QRegion(outer) - QRegion(outer.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
                return 1;
            }
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_FocusFrame) {
            painter->fillRect(option->rect, focusIndicatorColour(option->palette));
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void showFocusRing(QWidget& window)
{
    auto* style = new FocusRingStyle;
    // Setting a style on a widget does not hand over ownership, so the window owns this one, and
    // frames made later can use it again.
    style->setParent(&window);
    // The frame lives among the focused control's siblings; it is made
    // again should those go with it.
    auto frame = std::make_shared<QPointer<QFocusFrame>>();
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window, style, frame](QWidget*, QWidget* now) {
        // Focus on the window itself, in another window or nowhere counts as no control, and the
        // frame is then hidden.
        const bool here = now && now->window() == &window && !now->isWindow();
        if (!*frame) {
            if (!here)
                return;
            *frame = new QFocusFrame(&window);
            (*frame)->setObjectName(QStringLiteral("focusRing"));
            (*frame)->setStyle(style);
        }
        (*frame)->setWidget(here ? now : nullptr);
    });
}

}  // namespace trainer
