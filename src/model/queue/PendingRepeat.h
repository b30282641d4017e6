#pragma once

#include "phrase/RepeatRule.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/RepeatScope.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

/// The model's one held change of an event's repeat rule (set, changed or
/// removed). It shows at once as local copies of the series, takes in later
/// edits of the same event, and is queued as one edit when its hold ends.
struct PendingRepeat {
    /// The event as the user picked it (an occurrence's own id).
    EventRef ref;
    /// The occurrences covered; none when the event did not repeat before.
    std::optional<RepeatScope> scope;
    /// The new rule; none when the repeat is removed.
    std::optional<RepeatRule> rule;
    /// The event's other recurrence lines (not "RRULE:"), sent after the rule.
    QStringList kept;
    /// The event as loaded when the change began.
    CalendarEvent original;
    /// The event in its new form; folded edits move or change it.
    CalendarEvent base;
    /// The series the event belongs to (its `recurringEventId`).
    std::optional<QString> series;
    /// The earliest start that the change replaces.
    QDateTime anchor;
    /// Further property changes folded in, sent as the change's "props".
    QJsonObject props;

    /// The prefix of the ids of the shown copies: the event id and "-shown-".
    QString standInPrefix() const;
    /// Whether `eventId` names one of the shown copies.
    bool isStandIn(const std::optional<QString>& eventId) const;
    /// Whether `event` is the changed event or one of its shown copies.
    bool covers(const EventRef& event) const;
    /// The series that the shown copies belong to: `series`, else the event id.
    QString seriesKey() const;
};
