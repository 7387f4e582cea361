/*
 * Measures growth in resident memory as the difference between two readings of the kernel's
 * counters: a baseline taken in the constructor, and the peak read afresh on each call to rise().
 */
#include "PeakMemory.h"

#include <QFile>

#include <limits>

namespace trainer::testing {
namespace {

// A "Vm...:  <n> kB" line of /proc/self/status in bytes, or -1.
qint64 statusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report no size: read them to their end.
    const QByteArray prefix = field + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            bool ok = false;
            // "VmHWM:   2048 kB" is cut down to "2048" and returned as 2097152.
            const qint64 kilobytes = line.mid(prefix.size()).trimmed().split(' ').front().toLongLong(&ok);
            return ok ? kilobytes * 1024 : -1;
        }
    }
    return -1;
}

bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // QFile buffers the write, so a refusal by the kernel shows only at the flush.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1 && clearRefs.flush();
}

}  // namespace

PeakMemory::PeakMemory() : freshPeak_(resetPeak())
{
    // Read after the reset, when the peak restarts from the current resident size.
    start_ = statusBytes(freshPeak_ ? "VmRSS" : "VmHWM");
}

qint64 PeakMemory::rise() const
{
    const qint64 peak = statusBytes("VmHWM");
    // An unreadable figure thus fails an upper-limit check.
    if (peak < 0 || start_ < 0)
        return std::numeric_limits<qint64>::max();
    return peak - start_;
}

QString PeakMemory::describe() const
{
    // Whole megabytes, rounded towards zero.
    return QStringLiteral("peak resident memory rose by %1 MB (from %2 MB%3)")
        .arg(rise() / (1024 * 1024))
        .arg(start_ / (1024 * 1024))
        .arg(freshPeak_ ? QString() : QStringLiteral(", an earlier peak"));
}

}  // namespace trainer::testing
