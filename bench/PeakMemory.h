#pragma once

// The process's peak resident memory since it started (or since the last reset of it), as
// Linux reports it in /proc/self/status; benchmarks print it beside their times.

#include <QFile>
#include <QString>

// "181120 kB", or "?" where the system does not tell.
inline QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return QStringLiteral("?");
}

// The same in MiB; -1 where the system does not tell.
inline double peakMiB()
{
    bool ok = false;
    const double kiB = peakMemory().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    return ok ? kiB / 1024.0 : -1;
}
