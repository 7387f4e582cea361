/*
 * Drops repeated key presses bound for one window, using an event filter on the application.
 * Releases are noted by key and timestamp and let through. A later press is compared with the last
 * release noted, and returning true swallows it.
 */
#include "screens/RepeatedKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace trainer {

RepeatedKeyFilter::RepeatedKeyFilter(QWidget& window, QSet<int> keys)
    : QObject(&window), window_(window), keys_(std::move(keys))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool RepeatedKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) {
        lastReleasedKey_ = key->key();
        lastReleaseTime_ = key->timestamp();
        return false;
    }
    if (!keys_.contains(key->key()) || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    // Zero is excluded because events without a timestamp carry 0 and would match each other.
    const bool releasedThisInstant =
        key->key() == lastReleasedKey_ && key->timestamp() != 0 && key->timestamp() == lastReleaseTime_;
    return key->isAutoRepeat() || releasedThisInstant;
}

}  // namespace trainer
