#include "PaintedExit.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace trainer::bench {
namespace {

// Watches one window for its first paint event.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget& window, std::function<void()> action)
        : QObject(&window), window_(window), action_(std::move(action))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued: runs once the painting of the window and its controls
            // and the flush to the screen are over.
            QMetaObject::invokeMethod(this, [this] { action_(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> action_;
    bool seen_ = false;
};

}  // namespace

void whenFirstPainted(QWidget& window, std::function<void()> action)
{
    new FirstPaintWatcher(window, std::move(action));  // owned by the window
}

void exitOncePainted(QWidget& window, std::function<void()> beforeExit)
{
    whenFirstPainted(window, [beforeExit = std::move(beforeExit)] {
        if (beforeExit)
            beforeExit();
        std::fflush(nullptr);
        std::_Exit(0);
    });
}

}  // namespace trainer::bench
