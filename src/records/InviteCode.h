#pragma once

#include "base/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// An invitation to join the server, handed out by its administrator.
struct InviteCode {
    QString code; ///< names the invite, also when it is revoked
    std::optional<QString> link; ///< the full address; else formed from the server's origin
    std::optional<QString> note; ///< the administrator's note
    QDateTime createdAt;
    std::optional<QDateTime> usedAt;
    std::optional<QDateTime> revokedAt;

    static InviteCode decode(const json::Value& value);

    /// Neither used nor revoked.
    bool unused() const { return !usedAt && !revokedAt; }

    friend bool operator==(const InviteCode&, const InviteCode&) = default;
};

size_t qHash(const InviteCode& invite, size_t seed = 0) noexcept;
