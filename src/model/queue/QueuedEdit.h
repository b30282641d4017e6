#pragma once

#include "records/EventRef.h"
#include "records/RepeatScope.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

/// One change or deletion of a server event on its way to the server. It has
/// no identity of its own: edits are told apart by position in their list.
struct QueuedEdit {
    EventRef ref;
    std::optional<QString> title; ///< absent: unchanged
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<QStringList> recurrence; ///< the event's new recurrence lines, sent as they are
    QJsonObject props; ///< further changed properties under their wire keys
    std::optional<RepeatScope> scope;
    bool notify = false; ///< the server tells the event's guests
    bool remove = false; ///< a deletion; it carries no change fields

    /// A deletion of `ref`.
    static QueuedEdit deletion(const EventRef& ref, std::optional<RepeatScope> scope);

    /// Always sent as a request of its own, never merged with a neighbour: a
    /// deletion, a recurrence change, an all-day or timed switch, a move to
    /// another calendar.
    bool standsAlone() const;

    /// The edit as an outbox entry ("calendarId", "eventId", "props", "notify",
    /// "delete", and "title", "start", "end", "recurrence", "scope" when set;
    /// instants as seconds since 1970 with fraction).
    QJsonObject stored() const;
    /// An edit read back from an outbox entry; none without both ids. A member
    /// of the wrong type counts as missing.
    static std::optional<QueuedEdit> fromStored(const QJsonObject& entry);
};
