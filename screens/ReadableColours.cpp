/*
 * Picks colours for control captions and focus indicators by measured contrast. contrastRatio()
 * compares the luminances of two colours, and both choices hold its result against a threshold
 * from the header. For captions, an event filter object owned by the control makes the choice
 * afresh from the inherited palette when the control's palette or parent changes.
 */
#include "screens/ReadableColours.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace trainer {
namespace {

// Undoes the sRGB transfer curve of a channel from 0 to 1, which is a straight line near black.
double channelLuminance(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF())
           + 0.0722 * channelLuminance(rgb.blueF());
}

// Keeps the caption colour of the control it belongs to readable in the
// palette the control inherits, whenever that palette changes.
class ReadableCaption : public QObject {
public:
    ReadableCaption(QWidget& control, QPalette::ColorRole designed)
        : QObject(&control), control_(control), designed_(designed)
    {
        control.installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &control_ && !applying_
            && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        // setPalette() sends PaletteChange to the control before it returns, so without this flag
        // the filter would enter apply() again from within itself.
        applying_ = true;
        const QWidget* parent = control_.parentWidget();
        // Starting from the parent's palette, not the control's own, keeps a ButtonText set here
        // earlier from passing for the inherited one.
        QPalette palette = parent ? parent->palette() : QApplication::palette(&control_);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor designed = palette.color(group, designed_);
            if (contrastRatio(designed, palette.color(group, QPalette::Button)) >= kReadableTextContrast)
                palette.setColor(group, QPalette::ButtonText, designed);
        }
        if (control_.palette() != palette)
            control_.setPalette(palette);
        applying_ = false;
    }

    QWidget& control_;
    const QPalette::ColorRole designed_;
    bool applying_ = false;
};

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    // White and black give (1 + 0.05) / (0 + 0.05) = 21. The larger luminance goes on top, so the
    // order of the arguments does not matter.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

void useReadableCaption(QWidget& control, QPalette::ColorRole designed)
{
    new ReadableCaption(control, designed);
}

QColor focusIndicatorColour(const QPalette& palette)
{
    const QColor ground = palette.color(QPalette::Window);
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::WindowText}) {
        const QColor colour = palette.color(role);
        if (contrastRatio(colour, ground) >= kVisibleFocusContrast)
            return colour;
    }
    return contrastRatio(Qt::black, ground) >= contrastRatio(Qt::white, ground) ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace trainer
