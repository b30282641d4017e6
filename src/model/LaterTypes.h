#pragma once

// Records the model core holds on behalf of subsystems that are built later
// (undo, drafts, bookings, the grid). Each holds the fields
// the core needs; the owning subsystem completes it.

#include "base/RGB.h"
#include "model/EventCopy.h"
#include "model/EventSnapshot.h"
#include "model/GridReveal.h"
#include "model/UndoStep.h"
#include "records/AdminPage.h"
#include "records/AppNotification.h"
#include "records/CalendarEvent.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/ManagedBooking.h"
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

/// What a "Repeat" undo step puts back: the title, times and recurrence lines.
struct RepeatBack {
    QString title;
    QDateTime start;
    QDateTime end;
    QStringList lines;
};

/// The booking the owner is making from the calendar.
/// The existing event an own booking is made for.
struct FromEvent {
    EventRef ref;
    QString title;
    // The client's details read from the event's detail; empty until read.
    struct Guest {
        QString name;
        QString email;
        friend bool operator==(const Guest&, const Guest&) = default;
    };
    QString name;
    QString email;
    QString notes;
    QString location;
    QList<Guest> guests;

    friend bool operator==(const FromEvent&, const FromEvent&) = default;
};

struct OwnBooking {
    QString structureId;
    AdminPage page;
    Length length;
    QList<Span> slots;
    std::optional<Span> chosen;
    /// Present when the booking is made for an existing event.
    std::optional<FromEvent> from;
    /// The client's name as typed in the booking form, trimmed.
    QString who;
};
