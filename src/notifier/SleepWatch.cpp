#include "notifier/SleepWatch.h"

#include <QDBusConnection>

using namespace Qt::StringLiterals;

namespace {

// Relays logind's signal, whose one argument is true before sleep and false
// after waking.
class LogindSleepWatch : public SleepWatch {
    Q_OBJECT

public:
    explicit LogindSleepWatch(QObject* parent)
        : SleepWatch(parent)
    {
        QDBusConnection::systemBus().connect(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
            u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s, this, SLOT(prepareForSleep(bool)));
    }

private Q_SLOTS:
    void prepareForSleep(bool before) { Q_EMIT sleeping(before); }
};

} // namespace

SleepWatch* SleepWatch::system(QObject* parent)
{
    return new LogindSleepWatch(parent);
}

#include "SleepWatch.moc"
