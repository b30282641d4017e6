/*
 * Builds records from the few values a test names, and flattens lists of records to plain strings
 * for comparing. An omitted name or event title-derived id is filled from another argument; other
 * omitted values mostly stay as the record type initialises them. The functions share no state, so
 * they can be called in any order.
 */
#pragma once

// Small builders of server records for the model's suites.

#include "ModelTestSupport.h"

// The status is "live" whatever the arguments; a test that needs another sets it on the result.
inline Structure structureOf(const QString& id, const QString& name = {}, const std::optional<QString>& mode = {})
{
    Structure structure;
    structure.id = id;
    structure.status = u"live"_s;
    structure.name = name.isEmpty() ? id : name;
    structure.mode = mode;
    return structure;
}

inline Listings::Listing listingOf(const QDateTime& start, const QDateTime& end, const QString& eventId = {})
{
    Listings::Listing listing;
    listing.start = start;
    listing.end = end;
    // An empty id leaves the field untouched instead of storing an empty string.
    if (!eventId.isEmpty())
        listing.eventId = eventId;
    return listing;
}

inline CalendarEvent eventOf(const QString& title, const QString& calendarId, const QDateTime& start,
    const QDateTime& end, bool availability = false, const QString& eventId = {})
{
    CalendarEvent event;
    event.title = title;
    event.calendarId = calendarId;
    event.start = start;
    event.end = end;
    if (availability)
        event.availability = true;
    // Without an id the title serves as one, so two events both titled "Lunch" share the id
    // "Lunch"; pass ids where a test looks events up by id.
    event.eventId = eventId.isEmpty() ? title : eventId;
    return event;
}

inline CalendarInfo calendarOf(const QString& id, const QString& role, bool primary = false,
    const std::optional<QString>& color = {}, const QString& name = {})
{
    CalendarInfo info;
    info.id = id;
    info.summary = name.isEmpty() ? id : name;
    info.accessRole = role;
    // False is not written: the field then keeps its initial value.
    if (primary)
        info.primary = true;
    info.backgroundColor = color;
    return info;
}

// Each calendar is set only if its id is given; an id that is present but empty still counts as
// given.
inline GoogleStatus googleWith(const std::optional<QString>& autoId, const std::optional<QString>& manualId = {})
{
    GoogleStatus google;
    if (autoId)
        google.availabilityCalendar = GoogleStatus::Calendar { *autoId, std::nullopt };
    if (manualId)
        google.manualCalendar = GoogleStatus::Calendar { *manualId, std::nullopt };
    return google;
}

// Keeps the order and duplicates of the list, so a comparison also checks sorting.
inline QStringList titlesOf(const QList<CalendarEvent>& events)
{
    QStringList titles;
    for (const CalendarEvent& event : events)
        titles.append(event.title);
    return titles;
}

inline QStringList idsOf(const QList<StructureLayer>& layers)
{
    QStringList ids;
    for (const StructureLayer& layer : layers)
        ids.append(layer.id());
    return ids;
}

inline QStringList idsOf(const QList<Structure>& structures)
{
    QStringList ids;
    for (const Structure& structure : structures)
        ids.append(structure.id);
    return ids;
}
