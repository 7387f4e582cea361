#include "screens/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace trainer {
namespace {

// The frame a window manager put around the windows it framed, for a window
// not framed yet; before any, room for a title bar and a border.
QMargins knownFrame()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        if (outer != inner)
            return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom()};
    }
    return {4, 30, 4, 8};
}

// `start` moved just enough that [start, start + length) lies in
// [low, high); where it cannot, it starts at `low`.
int clampedStart(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

class ScreenFit : public QObject {
public:
    explicit ScreenFit(QWidget& window)
        : QObject(&window), window_(window), designed_(window.size()),
          fixed_(window.minimumSize() == window.maximumSize())
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            switch (event->type()) {
            // Not on a move: while the window manager puts its frame round
            // the window, the toolkit may tell of places the window never
            // was.
            case QEvent::Show:
                checkWhenPainted_ = true;
                fit();
                break;
            case QEvent::ScreenChangeInternal:
                fit();
                break;
            case QEvent::Paint:
                // Once shown, the window manager has framed it: the place
                // was chosen for the frame of another window, which may
                // have had a frame of another size.
                if (checkWhenPainted_ && window_.frameGeometry() != window_.geometry()) {
                    checkWhenPainted_ = false;
                    QMetaObject::invokeMethod(this, &ScreenFit::fit, Qt::QueuedConnection);
                }
                break;
            case QEvent::Resize:
                if (fill_)
                    fill_->setGeometry(window_.rect());
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window's frame, or while it has none yet the frame of another.
    QMargins frame() const
    {
        const QRect outer = window_.frameGeometry();
        const QRect inner = window_.geometry();
        if (outer == inner)
            return knownFrame();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }

    void fit()
    {
        if (fitting_)
            return;
        fitting_ = true;
        const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QMargins margins = frame();
            const QSize room = area.size().shrunkBy(margins);
            fitSize(room);
            const QSize outer = window_.size().grownBy(margins);
            const QPoint at = window_.frameGeometry().topLeft();
            const QPoint inside(clampedStart(at.x(), outer.width(), area.left(), area.right() + 1),
                                clampedStart(at.y(), outer.height(), area.top(), area.bottom() + 1));
            if (inside != at) {
                // A window made but not framed yet is placed by its client
                // area, which goes inside the frame to come.
                const bool framed = window_.frameGeometry() != window_.geometry();
                const bool byClientArea = window_.testAttribute(Qt::WA_WState_Created) && !framed;
                window_.move(byClientArea ? inside + QPoint(margins.left(), margins.top()) : inside);
            }
        }
        fitting_ = false;
    }

    void fitSize(QSize room)
    {
        if (!fixed_) {
            if (window_.width() > room.width() || window_.height() > room.height())
                window_.resize(window_.size().boundedTo(room));
            return;
        }
        QSize shown = designed_;
        if (designed_.width() > room.width() || designed_.height() > room.height()) {
            scrollContents();
            // Room for the scroll bar of the side that is cut, where there is.
            const int bar = window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window_);
            shown = designed_.boundedTo(room);
            if (shown.height() < designed_.height())
                shown.setWidth(std::min(room.width(), designed_.width() + bar));
            if (shown.width() < designed_.width())
                shown.setHeight(std::min(room.height(), shown.height() + bar));
        }
        if (window_.size() != shown)
            window_.setFixedSize(shown);
    }

    // Moves the window's contents into a scroll area that fills it.
    void scrollContents()
    {
        if (scrolling_)
            return;
        scrolling_ = true;
        QPointer<QWidget> focused = window_.focusWidget();
        auto* area = new QScrollArea;
        area->setObjectName(QStringLiteral("windowScrollArea"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(false);
        area->setBackgroundRole(QPalette::Window);
        if (auto* main = qobject_cast<QMainWindow*>(&window_)) {
            QWidget* central = main->takeCentralWidget();
            area->setWidget(central);
            central->show();
            main->setCentralWidget(area);
        } else {
            auto* contents = new QWidget;
            contents->setObjectName(QStringLiteral("windowContents"));
            contents->setFixedSize(designed_);
            std::vector<std::pair<QWidget*, bool>> children;
            for (QObject* child : window_.children()) {
                if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
                    children.emplace_back(control, !control->isHidden());
            }
            for (const auto& [control, shown] : children) {
                control->setParent(contents);
                control->setVisible(shown);
            }
            area->setWidget(contents);
            area->setParent(&window_);
            area->setGeometry(window_.rect());
            area->show();
            fill_ = area;
        }
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        // Whatever gets the focus is scrolled into view, also when the
        // program moves the focus rather than Tab.
        connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
            if (now && area->widget() && area->widget()->isAncestorOf(now))
                area->ensureWidgetVisible(now, 0, 0);
        });
    }

    QWidget& window_;
    const QSize designed_;
    const bool fixed_;
    bool fitting_ = false;
    bool checkWhenPainted_ = false;
    bool scrolling_ = false;
    // The scroll area that fills a window other than a main window.
    QPointer<QScrollArea> fill_;
};

}  // namespace

void keepInsideScreen(QWidget& window)
{
    new ScreenFit(window);
}

}  // namespace trainer
