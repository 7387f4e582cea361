#include "screens/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <map>

namespace trainer {
namespace {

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
        // A heading takes the focus only when the window gives it, but it
        // does take it.
        if (role() == QAccessible::Heading)
            state.focusable = true;
        if (outOfSight_) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

private:
    // Settled when the interface is made; a label moved afterwards keeps the old answer until its
    // interface is made anew.
    const bool outOfSight_;
};

// The picture (0) or button (1) of a row that is not made yet.
class UnmadeRowControl : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    UnmadeRowControl(QWidget& panel, LazyRows& rows, int row, int control)
        : panel_(&panel), rows_(rows), row_(row), control_(control)
    {
    }

    int row() const { return row_; }
    int control() const { return control_; }

    bool isValid() const override { return panel_ && row_ < rows_.rowCount(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(panel_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? rows_.rowName(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The rectangle is in panel coordinates and Qt expects screen ones, so the corner is
        // mapped and the size kept.
        const QRect place = rows_.rowControlRect(row_, control_);
        return {panel_->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return isButton() ? QAccessible::Button : QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.offscreen = true;
        state.focusable = isButton();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the press action through this untyped pointer, so the cast to the action base
        // must come first: with two base classes, that part lies at another address than the
        // object. The picture gives null and so offers no action.
        return type == QAccessible::ActionInterface && isButton() ? static_cast<QAccessibleActionInterface*>(this)
                                                                  : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid())
            rows_.pressRow(row_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isButton() const { return control_ == 1; }

    QPointer<QWidget> panel_;
    LazyRows& rows_;
    const int row_;
    const int control_;
};

// A panel of lazy rows: its children are every row's picture and button.
class RowsPanelAccessible : public QAccessibleWidget {
public:
    RowsPanelAccessible(QWidget* panel, LazyRows& rows) : QAccessibleWidget(panel, QAccessible::Pane), rows_(rows) {}
    ~RowsPanelAccessible() override
    {
        for (const auto& [key, id] : unmade_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return 2 * rows_.rowCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Children run picture, button, row after row: index 7 is the button of row 3 (7 / 2 = 3,
        // 7 % 2 = 1), and indexOfChild turns it back with 2 * 3 + 1.
        const int row = index / 2;
        const int control = index % 2;
        const std::vector<QWidget*> controls = rows_.rowControls(row);
        const auto unmade = unmade_.find({row, control});
        if (!controls.empty()) {
            if (unmade != unmade_.end()) {
                QAccessible::deleteAccessibleInterface(unmade->second);
                unmade_.erase(unmade);
            }
            return QAccessible::queryAccessibleInterface(controls[static_cast<std::size_t>(control)]);
        }
        if (unmade != unmade_.end())
            return QAccessible::accessibleInterface(unmade->second);
        auto* made = new UnmadeRowControl(*widget(), rows_, row, control);
        unmade_[{row, control}] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (const auto* unmade = dynamic_cast<const UnmadeRowControl*>(child))
            return 2 * unmade->row() + unmade->control();
        for (int row = 0; row < rows_.rowCount(); ++row) {
            const std::vector<QWidget*> controls = rows_.rowControls(row);
            for (std::size_t control = 0; control < controls.size(); ++control) {
                if (controls[control] == child->object())
                    return 2 * row + static_cast<int>(control);
            }
        }
        return -1;
    }

private:
    LazyRows& rows_;
    // The stand-ins handed out for controls not made yet, by row and control.
    mutable std::map<std::pair<int, int>, QAccessible::Id> unmade_;
};

// Shared by readAsRows, which fills it, and roleFactory, which looks panels up in it.
QHash<const QObject*, LazyRows*>& rowPanels()
{
    static QHash<const QObject*, LazyRows*> panels;
    return panels;
}

// A titled group of radio buttons, read as a section named by its title.
// Screen readers read a panel's name twice for a radio button in it: as
// the panel entered and as the label of the buttons' group.
class TitledGroupAccessible : public QAccessibleWidget {
public:
    explicit TitledGroupAccessible(QGroupBox* group) : QAccessibleWidget(group, QAccessible::Section) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<const QGroupBox*>(widget())->title();
        return text;
    }
};

// The dynamic property that tells what a widget is read as, and its value
// for a window.
constexpr const char* kReadAs = "readAs";
constexpr const char* kReadAsWindow = "window";

bool liesOutsideParent(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    // geometry() is in the parent's coordinates, as rect() is. In a parent 400 wide, a label
    // starting at x = 500 lies outside, while one that crosses the edge still counts as seen.
    return parent && !widget.isWindow() && !parent->rect().intersects(widget.geometry());
}

// Qt calls this with the object's own class name first and then with those of its base classes,
// until an interface is returned. Null therefore means "not decided here" and leaves the widget to
// Qt's own roles.
QAccessibleInterface* roleFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->isWindow() && widget->property(kReadAs).toString() == QLatin1String(kReadAsWindow)) {
        // Answering at the window's own class name settles the role before a base class is asked
        // about.
        if (className == QLatin1String(widget->metaObject()->className()))
            return new QAccessibleWidget(widget, QAccessible::Window);
        return nullptr;
    }
    if (className == QLatin1String("QLabel")) {
        auto* label = static_cast<QLabel*>(widget);
        if (liesOutsideParent(*label))
            return new LabelAccessible(label, QAccessible::StaticText, true);
        if (label->property(kReadAs).toString() == QLatin1String("heading"))
            return new LabelAccessible(label, QAccessible::Heading, false);
        return nullptr;
    }
    if (className == QLatin1String("QGroupBox"))
        return new TitledGroupAccessible(static_cast<QGroupBox*>(widget));
    // Must stand before the QFrame test: a row panel that is a plain QFrame would otherwise become
    // a pane without its unmade rows.
    if (LazyRows* rows = rowPanels().value(widget))
        return new RowsPanelAccessible(widget, *rows);
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

}  // namespace

void installAccessibleRoles()
{
    // The static's initializer runs once, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

void readAsWindow(QWidget& window)
{
    window.setProperty(kReadAs, QString::fromLatin1(kReadAsWindow));
}

void readAsRows(QWidget& panel, LazyRows& rows)
{
    rowPanels().insert(&panel, &rows);
    // When destroyed is emitted the widget part is already gone, so the address serves only as a
    // key. Were the entry left, a new widget at the same address would be taken for this panel.
    QObject::connect(&panel, &QObject::destroyed, [key = static_cast<const QObject*>(&panel)] {
        rowPanels().remove(key);
    });
    // What screen readers were told of the panel before is made anew.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(&panel))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

void moveFocusToBeRead(QWidget& control)
{
    if (!control.hasFocus()) {
        control.setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!QAccessible::isActive())
        return;
    // The old interface is dropped before the event is made, so the event finds a new one with a
    // new id.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(&control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent focus(&control, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

namespace {

// Tells screen readers that the current item of the view it watches has
// the focus once the view has it; after the view's own focus event, which
// the toolkit sends first.
class CurrentItemReader : public QObject {
public:
    explicit CurrentItemReader(QAbstractItemView& view) : QObject(&view), view_(view)
    {
        view.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The queued call runs after the view has handled this event; returning false below lets
        // the view have it.
        if (watched == &view_ && event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(this, &CurrentItemReader::tell, Qt::QueuedConnection);
        return false;
    }

private:
    void tell()
    {
        const QModelIndex current = view_.currentIndex();
        // The focus or the current item may have changed between the event and this queued call,
        // so both are checked again.
        if (!view_.hasFocus() || !current.isValid() || !QAccessible::isActive())
            return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view_);
        QAccessibleInterface* item =
            table && table->tableInterface() ? table->tableInterface()->cellAt(current.row(), current.column()) : nullptr;
        if (!item)
            return;
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }

    QAbstractItemView& view_;
};

}  // namespace

void readCurrentItemOnFocus(QAbstractItemView& view)
{
    // The view is the reader's parent and deletes it, so no pointer is kept.
    new CurrentItemReader(view);
}

}  // namespace trainer
