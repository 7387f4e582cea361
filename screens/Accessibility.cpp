#include "screens/Accessibility.h"

#include "screens/Unit2.h"
#include "screens/Unit3.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace trainer {
namespace {

// A widget read with a role of our choosing.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
};

// A label with a role of our choosing, read by its accessible name or else
// by its text; one that is never seen is not visible.
class LabelAccessible : public QAccessibleWidget {
public:
    LabelAccessible(QLabel* label, QAccessible::Role role, bool outOfSight)
        : QAccessibleWidget(label, role), outOfSight_(outOfSight)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<const QLabel*>(widget())->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (outOfSight_) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

private:
    const bool outOfSight_;
};

bool liesOutsideParent(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    return parent && !widget.isWindow() && !parent->rect().intersects(widget.geometry());
}

QAccessibleInterface* roleFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (qobject_cast<TForm2*>(widget) || qobject_cast<TForm3*>(widget)) {
        if (className == QLatin1String(widget->metaObject()->className()))
            return new RoleAccessible(widget, QAccessible::Window);
        return nullptr;
    }
    if (className == QLatin1String("QLabel")) {
        auto* label = static_cast<QLabel*>(widget);
        if (liesOutsideParent(*label))
            return new LabelAccessible(label, QAccessible::StaticText, true);
        if (label->property("readAs").toString() == QLatin1String("heading"))
            return new LabelAccessible(label, QAccessible::Heading, false);
        return nullptr;
    }
    if (className == QLatin1String("QFrame"))
        return new RoleAccessible(widget, QAccessible::Pane);
    return nullptr;
}

}  // namespace

void installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

void moveFocusToBeRead(QWidget& control)
{
    if (!control.hasFocus()) {
        control.setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(&control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent focus(&control, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace trainer
