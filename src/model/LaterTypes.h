#pragma once

// Records the model core holds on behalf of subsystems that are built later
// (undo, drafts, bookings, the grid). Each holds the fields
// the core needs; the owning subsystem completes it.

#include "base/Calendar.h"
#include "model/GridReveal.h"
#include "records/AdminPage.h"
#include "records/CalendarEvent.h"
#include "records/EventDetail.h"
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

// Undo engine stand-ins: the values the event steps carry.

/// One side of a field change of an event; an absent field (or empty props) is left alone.
struct EventChange {
    std::optional<QString> title;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    QJsonObject props;
};

/// What makes a deleted event again through the server's create call.
struct EventSnapshot {
    QString calendarId;
    QString title;
    QDateTime start;
    QDateTime end;
    std::optional<QStringList> recurrence;
    QJsonObject props;

    EventSnapshot() = default;
    EventSnapshot(QString calendarId, QString title, QDateTime start, QDateTime end,
        std::optional<QStringList> recurrence = std::nullopt, QJsonObject props = {});
    /// The snapshot of a loaded event with its detail (when read): all-day
    /// days, colour, free/busy, visibility, location and description.
    EventSnapshot(const CalendarEvent& event, const std::optional<EventDetail>& detail, const Calendar& calendar);
};

/// What a "Repeat" undo step puts back: the title, times and recurrence lines.
struct RepeatBack {
    QString title;
    QDateTime start;
    QDateTime end;
    QStringList lines;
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
