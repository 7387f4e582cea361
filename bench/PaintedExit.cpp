#include "PaintedExit.h"

#include <QCoreApplication>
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
    FirstPaintWatcher(QWidget& window, std::function<void()> beforeExit)
        : QObject(&window), window_(window), beforeExit_(std::move(beforeExit))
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
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this] {
                    if (beforeExit_)
                        beforeExit_();
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> beforeExit_;
    bool seen_ = false;
};

}  // namespace

void exitOncePainted(QWidget& window, std::function<void()> beforeExit)
{
    new FirstPaintWatcher(window, std::move(beforeExit));  // owned by the window
}

}  // namespace trainer::bench
