#pragma once

#include <QString>
#include <QtGlobal>

namespace trainer::testing {

// Watches how far this process's peak resident memory rises from the
// moment the object is made. Linux only: it reads /proc/self/status and
// starts a fresh peak through /proc/self/clear_refs. Where the peak cannot
// be reset, the rise is measured from the peak so far, which can only
// make it smaller.
class PeakMemory {
public:
    PeakMemory();

    // Bytes the peak resident memory has risen since construction; the
    // largest qint64 when the figures cannot be read.
    qint64 rise() const;
    // The figures behind rise(), for a failure message.
    QString describe() const;

private:
    qint64 start_ = 0;
    bool freshPeak_ = false;
};

}  // namespace trainer::testing
