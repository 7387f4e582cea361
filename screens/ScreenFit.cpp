#include "screens/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace trainer {
namespace {

// The frame the window manager put round `window`, if it has one yet, as
// its native window tells it now. (The widget keeps the frame it was told of
// at its last move or resize, which may be the frame's first size, one
// pixel square, while the window manager was still making it.)
std::optional<QMargins> frameOf(const QWidget& window)
{
    const QWindow* native = window.windowHandle();
    if (!native || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const QMargins margins = native->frameMargins();
    if (margins.isNull() || margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return std::nullopt;
    return margins;
}

// The frame a window manager put around the windows it framed, for a window
// not framed yet; before any, room for a title bar and a border.
QMargins knownFrame()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (const std::optional<QMargins> margins = frameOf(*window))
            return *margins;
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
        framedCheck_.setSingleShot(true);
        framedCheck_.setInterval(100);
        connect(&framedCheck_, &QTimer::timeout, this, [this] {
            if (checkWhenFramed_ && frameOf(window_)) {
                checkWhenFramed_ = false;
                fit();
            }
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            switch (event->type()) {
            // Not at once on a move: while the window manager puts its
            // frame round the window, the toolkit may tell of places the
            // window never was.
            case QEvent::Show:
                checkWhenFramed_ = true;
                fit();
                break;
            case QEvent::ScreenChangeInternal:
                fit();
                break;
            case QEvent::Paint:
            case QEvent::Move:
                // Once shown, the window manager frames it: the place was
                // chosen for the frame of another window, which may have
                // had a frame of another size. The window is fitted again
                // once its frame is known and the window manager has
                // stopped moving it (a move while it frames the window
                // may tell of a place the window never was).
                if (checkWhenFramed_)
                    framedCheck_.start();
                break;
            case QEvent::Resize:
                if (fill_)
                    fill_->setGeometry(window_.rect());
                if (checkWhenFramed_)
                    framedCheck_.start();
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
        return frameOf(window_).value_or(knownFrame());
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
            const QPoint offset(margins.left(), margins.top());
            const bool made = window_.testAttribute(Qt::WA_WState_Created);
            // Where the frame is; a window not framed yet gets its frame
            // where it was asked to be.
            const QPoint at = made && frameOf(window_) ? window_.geometry().topLeft() - offset : window_.pos();
            const QPoint inside(clampedStart(at.x(), outer.width(), area.left(), area.right() + 1),
                                clampedStart(at.y(), outer.height(), area.top(), area.bottom() + 1));
            if (inside != at) {
                // A window made is placed by its client area, inside the
                // frame it has or is to get. move() takes the place of the
                // frame the widget was last told of, which may not be the
                // frame the window has.
                const QPoint toldFrame = window_.geometry().topLeft() - window_.pos();
                window_.move(made ? inside + offset - toldFrame : inside);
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
    bool checkWhenFramed_ = false;
    QTimer framedCheck_;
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
