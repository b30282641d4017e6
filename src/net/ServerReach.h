#pragma once

#include "net/GoogleLapse.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

/// How the current server is doing: whether the last attempt to reach it
/// failed, when it last answered (remembered per server across launches),
/// and whether it reports its Google link out of step. Main thread only.
///
/// Every assignment to a field emits that field's signal, also when the
/// value stays the same; `use` and `google` assign only on a change.
class ServerReach : public QObject {
    Q_OBJECT

public:
    static ServerReach& shared();
    /// A fresh state, as at launch. Tests only.
    static void resetForTesting();

    bool offline() const { return m_offline; }
    std::optional<QDateTime> syncedAt() const { return m_syncedAt; }
    std::optional<GoogleLapse> googleLapse() const { return m_googleLapse; }
    std::optional<QString> origin() const { return m_origin; }

    /// Points the state at the server `origin`.
    void use(const QUrl& origin);
    /// The server answered (a 2xx status).
    void answered();
    /// The server could not be reached.
    void unreachable();
    /// The lapse the server reports now, or none.
    void google(const std::optional<GoogleLapse>& lapse);

    /// The settings key that keeps a server's last answer.
    static QString syncedAtKey(const QString& origin);

Q_SIGNALS:
    void offlineChanged();
    void syncedAtChanged();
    void googleLapseChanged();
    void originChanged();

private:
    ServerReach() = default;

    bool m_offline = false;
    std::optional<QDateTime> m_syncedAt;
    std::optional<GoogleLapse> m_googleLapse;
    std::optional<QString> m_origin;
};
