#pragma once

#include <QSet>
#include <QString>

#include <optional>

/// One live change notice: what changed, and which installation caused it.
struct LiveNotice {
    /// The subjects that changed ("notifications", "events", …); "all" means everything.
    QSet<QString> topics;
    /// The client identifier of the installation whose request caused the change.
    std::optional<QString> origin;

    /// True when the notice names everything.
    bool all() const { return topics.contains(QStringLiteral("all")); }
    /// True when the notice names `topic`, or everything.
    bool has(const QString& topic) const { return all() || topics.contains(topic); }

    friend bool operator==(const LiveNotice&, const LiveNotice&) = default;
};
