#pragma once

// Records the model core holds on behalf of subsystems that are built later
// (the edit queue, undo, drafts, bookings, the grid). Each holds the fields
// the core needs; the owning subsystem completes it.

#include "model/GridReveal.h"
#include "records/AdminPage.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/PickedRange.h"
#include "records/Span.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <optional>

class CalendarModel;

/// One change or deletion of an event waiting to be sent.
struct QueuedEdit {
    EventRef ref;
    std::optional<QString> title;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<QStringList> recurrence;
    QVariantMap props;
    std::optional<QString> scope;
    bool notify = false;
    bool remove = false; ///< a deletion
};

/// A change of a repeating event, held before it is sent.
struct PendingRepeat {
    EventRef ref;
    /// "this", "following" or "all"; empty when the event did not repeat before.
    QString scope;
    /// The new rule's "RRULE:" line; none when the repeat is removed.
    std::optional<QString> rule;
    QVariantMap props;
};

/// The local copy of a sent event, shown until the server agrees or `until`.
struct SettlingEvent {
    std::optional<CalendarEvent> event;
    QDateTime until;
};

/// One copied event.
struct EventCopy {
    QString calendarId;
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    std::optional<EventRef> source;
};

/// A named undo step; running it returns the step that reverses it.
struct UndoStep {
    QString name;
    std::function<QCoro::Task<std::optional<UndoStep>>(CalendarModel&)> run;
};

/// The unsaved settings of the edit column, for the editor named by `key`.
struct SettingsDraft {
    QString key;
    QString structureId;
    QJsonObject body;

    friend bool operator==(const SettingsDraft&, const SettingsDraft&) = default;
};

/// The booking the owner is making from the calendar.
/// The existing event an own booking is made for.
struct FromEvent {
    EventRef ref;
    QString title;
};

struct OwnBooking {
    QString structureId;
    AdminPage page;
    Length length;
    QList<Span> slots;
    std::optional<Span> chosen;
    /// Present when the booking is made for an existing event.
    std::optional<FromEvent> from;
};

/// One row of the bookings manager that the bookings page is asked to open.
struct ManagedBooking {
    QString id;

    friend bool operator==(const ManagedBooking&, const ManagedBooking&) = default;
};
