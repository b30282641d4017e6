#pragma once

#include "base/Json.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

/// The account's display preferences as the server keeps them. Lists keep
/// their order (and compare by it); maps compare by their entries.
struct DisplayPrefs {
    QStringList hiddenCalendars; ///< calendars whose events the canvas hides
    QStringList sidebarHidden; ///< calendars left out of the sidebar and the calendar choices
    QStringList hiddenStructures; ///< structures whose availability the canvas hides
    QStringList calendarOrder; ///< the sidebar's order of calendars, by id
    /// Per structure id: "stripes" or "marquee"; anything else, or no entry,
    /// draws "marquee" for a "manual" structure and "stripes" otherwise.
    QMap<QString, QString> structureDisplay;
    /// Per resource id: draw its bookings as marquees. A false entry draws
    /// like no entry but is kept.
    QMap<QString, bool> bookingsMarquee;

    static DisplayPrefs decode(const json::Value& value);
    /// All six keys, always.
    QJsonObject toJson() const;

    friend bool operator==(const DisplayPrefs&, const DisplayPrefs&) = default;
};
