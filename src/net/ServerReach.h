#pragma once

#include "net/GoogleLapse.h"
#include "shared/SavedState.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

/// How the current server and account are doing: whether the last attempt to
/// reach the server failed, when it last answered (remembered per account of
/// the server across launches), and whether it reports the account's Google
/// link out of step. All of it is the account's: another account of the same
/// server starts reachable and in step, as another server does, so one
/// account's lapse never holds another's writes. Main thread only.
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

    /// Points the state at the server `origin`, signed in with `key`. Another
    /// key on the same server reads its own last answer; when it is another
    /// account (not the same user's), the reach and the lapse start afresh.
    void use(const QUrl& origin, const QString& key);
    /// The server answered (a 2xx status).
    void answered();
    /// The server could not be reached.
    void unreachable();
    /// The lapse the server reports now, or none.
    void google(const std::optional<GoogleLapse>& lapse);

    /// The settings key that keeps the last answer of `account`'s server to
    /// it. A stamp kept per server before accounts is the first account's.
    static QString syncedAtKey(const Account& account);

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
    /// The key of `m_origin` in use: whose the last answer is is read
    /// afresh from it, as the account is named by the server.
    QString m_key;
};
