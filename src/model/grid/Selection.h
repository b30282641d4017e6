#pragma once

#include "base/SecondsText.h"
#include "records/CalendarEvent.h"
#include "records/Listings.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

#include <optional>
#include <variant>

/// The selected item of the canvas.
///
/// Two selections are equal when their keys and frames are: the item is not
/// compared, so a selected event whose title changed is the same selection.
struct Selection {
    struct Event {
        CalendarEvent event;
    };
    struct Structure {
        std::optional<QString> id;
        Listings::Listing listing;
        std::optional<CalendarEvent> event;
    };
    struct Draft {
        QDateTime start;
        QDateTime end;
    };
    using Item = std::variant<Event, Structure, Draft>;

    QString key;
    Item item;
    /// The item's frame as the selecting view reported it.
    QRectF rect;

    friend bool operator==(const Selection& a, const Selection& b) { return a.key == b.key && a.rect == b.rect; }

    /// A new-event draft over `start`...`end`; its key is "draft:<start>-<end>"
    /// in seconds since 1970 (see `draftKey`).
    static Selection draft(const QDateTime& start, const QDateTime& end, const QRectF& rect);
    static QString draftKey(const QDateTime& start, const QDateTime& end);
    /// Whether a key names a new-event draft.
    static bool isDraftKey(const QString& key);
    /// `secondsText` (base/SecondsText.h), by the name the model's keys use.
    static QString secondsText(double seconds) { return ::secondsText(seconds); }

    bool isDraft() const { return std::holds_alternative<Draft>(item); }
    /// The start of the selected thing: an event's, a listing's or a draft's.
    QDateTime start() const;
};
