#pragma once

// Small records the model core holds for its feature sections (undo, drafts,
// bookings) and that more than one of their headers names.

#include "base/RGB.h"
#include "model/grid/EventCopy.h"
#include "model/grid/EventSnapshot.h"
#include "model/grid/GridReveal.h"
#include "model/undo/UndoStep.h"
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

/// The booking the owner is making from the calendar.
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
