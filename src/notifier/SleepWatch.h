#pragma once

#include <QObject>

/// Tells when the machine is about to sleep and when it has woken.
class SleepWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The session manager's watch (logind's "PrepareForSleep" on the system
    /// bus); one that never tells when there is no such bus.
    static SleepWatch* system(QObject* parent);

Q_SIGNALS:
    /// True before the machine sleeps, false once it has woken.
    void sleeping(bool before);
};
