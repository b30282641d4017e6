/*
 * Answers the notification calls over D-Bus and keeps their arguments in lists for a test to read.
 * Capabilities and refusal are looked up at each call, so a test can change them in between.
 */
#pragma once

#include <QDBusContext>
#include <QDBusError>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

/// A small stand-in for the desktop's notification service: records each
/// call and can refuse, or answer with an action.
class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    QStringList capabilities { QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup") };
    bool refuse = false;
    QList<Shown> shown;
    QList<uint> closed;

    // The id isn't checked, so a test can also send an action for a notification that was not
    // shown.
    void invoke(uint id, const QString& action) { Q_EMIT ActionInvoked(id, action); }

public Q_SLOTS:
    Q_SCRIPTABLE QStringList GetCapabilities() { return capabilities; }

    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(timeout);
        if (refuse) {
            // The error is the reply; after it, QtDBus doesn't send the 0 returned below.
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"));
            return 0;
        }
        shown.append(Shown { appName, replacesId, icon, summary, body, actions, hints });
        // Counted after the append, so the first new id is 101. A replacement keeps its id but
        // still adds an entry.
        return replacesId != 0 ? replacesId : uint(shown.size()) + 100;
    }

    Q_SCRIPTABLE void CloseNotification(uint id)
    {
        closed.append(id);
        Q_EMIT NotificationClosed(id, 3);
    }

Q_SIGNALS:
    Q_SCRIPTABLE void ActionInvoked(uint id, const QString& actionKey);
    Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);
};
