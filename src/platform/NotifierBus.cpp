/*
 * Both ends of a single D-Bus call: the helper exports an object and takes a bus name, and the
 * application sends "Quit" to that name. The two sides meet only through the three name functions,
 * so both have to run under the same profile to find each other.
 */
#include "platform/NotifierBus.h"

#include "shared/AppProfile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QObject>

using namespace Qt::StringLiterals;

namespace {

// Answers "Quit" on the helper's object.
class NotifierBusObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolva.calendar.Notifier")

public:
    explicit NotifierBusObject(std::function<void()> quit)
        : m_quit(std::move(quit))
    {
    }

public Q_SLOTS:
    Q_SCRIPTABLE void Quit()
    {
        // Calling an empty std::function would throw, so a claim made without a callback answers
        // the call and does nothing.
        if (m_quit)
            m_quit();
    }

private:
    std::function<void()> m_quit;
};

} // namespace

namespace NotifierBus {

QString serviceName()
{
    return AppProfile::scoped(AppProfile::appBundleId() + u".Notifier"_s);
}

QString objectPath()
{
    return u"/org/tolva/calendar/Notifier"_s;
}

QString interfaceName()
{
    return u"org.tolva.calendar.Notifier"_s;
}

bool claim(std::function<void()> quit)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The object lives as long as the process: the name is never given back.
    auto* object = new NotifierBusObject(std::move(quit));
    // Exported before the name is requested, so a caller that finds the name also finds "Quit"
    // answering.
    if (!bus.registerObject(objectPath(), object, QDBusConnection::ExportScriptableSlots)) {
        delete object;
        return false;
    }
    // A later process gets its refusal at once: it neither waits in line for the name nor takes it
    // from the holder.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        serviceName(), QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(objectPath());
        delete object;
        return false;
    }
    return true;
}

void askToQuit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(), u"Quit"_s);
    // The pending reply is dropped, so a failed call goes unnoticed here.
    bus.asyncCall(call);
}

} // namespace NotifierBus

#include "NotifierBus.moc"
