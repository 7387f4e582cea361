#pragma once

#include <QObject>
#include <QSet>

class QWidget;

namespace trainer {

// Makes a held key act once in a window: the repeated presses of `keys`
// (Qt::Key values) that a held key sends are dropped, whichever control of
// the window has the focus, before that control sees them. A key still
// held when the next window opens reaches that window only as repeated
// presses, so it does not act there either.
//
// A press is a repeat when Qt marks it so, or when it comes at the very
// instant its key was released: held down, an X keyboard sends releases
// and presses in pairs of one timestamp, and Qt does not mark them all.
//
// It is a child of `window` and watches the whole application while it
// lives, since key presses go to the focused control first and a held
// key's releases may go to the window before.
class RepeatedKeyFilter : public QObject {
public:
    RepeatedKeyFilter(QWidget& window, QSet<int> keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QSet<int> keys_;
    int lastReleasedKey_ = 0;
    quint64 lastReleaseTime_ = 0;
};

}  // namespace trainer
