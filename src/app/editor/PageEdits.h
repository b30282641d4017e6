#pragma once

// The booking-page editor's pure parts: the values its rows show, worked out
// once per drawing from the page, its structure and the model's lists, and
// the edits of the page's JSON object that its rows hand to the model's
// settings draft.

#include "records/AdminPage.h"
#include "records/CalendarInfo.h"
#include "records/GoogleStatus.h"
#include "records/Structure.h"
#include "ui/fields/TolvaBookUpTo.h"
#include "ui/settings/SESelect.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace pageedits {

using Option = SESelect::Option;

/// What the page pane shows, each value the page's own, else its
/// structure's, else a fixed default (the draft is already laid over both).
struct Shown {
    bool automatic = true; ///< the structure's mode is absent or "auto"
    QList<int> lengths; ///< the page's current lengths in minutes, the whole span left out
    qint64 gap = 0;
    std::optional<qint64> slotStep;
    double minNotice = 1.0;
    bool confirmation = false;
    PageHide hide;
    QString kind; ///< the booking target's kind, "custom" without one
    QList<Option> bookingsCalendars;
    QList<Option> locationKinds;
    // The overrides section.
    bool avoid = true;
    qint64 minutesBefore = 0;
    qint64 minutesAfter = 0;
    std::optional<qint64> ownPerDay; ///< the page's own daily limit
    std::optional<qint64> ownPerWeek;
    std::optional<qint64> structurePerDay; ///< the limit the page falls back to
    std::optional<qint64> structurePerWeek;
    qint64 daysAhead = 5;
    qint64 weeksAhead = 2;
    std::optional<QString> advanceBy;

    friend bool operator==(const Shown&, const Shown&) = default;
};

/// The values of one drawing. `calendars` are the model's calendars,
/// `google` its Google status, `hasResources` whether any workspace has a resource.
Shown worked(const Structure& structure, const AdminPage& page, const QList<CalendarInfo>& calendars,
    const std::optional<GoogleStatus>& google, bool hasResources);

/// The book-ahead limits the "Up to" field shows for the page.
TolvaBookUpTo::Limits upToLimits(const Shown& shown);

/// Sets (or, with none, removes) "overrides" → `group` → `key`; an emptied
/// group stays as an empty object.
void override(QJsonObject& page, const QString& group, const QString& key, const std::optional<QJsonValue>& value);
/// Writes the lengths, ascending, into the page's "auto" object with the
/// default `first`, else the old default while still offered, else the
/// shortest, else 60; "allowPreference" stays only with more than one length.
void saveLengths(QJsonObject& page, QList<int> lengths, std::optional<int> first);
/// Sets (or removes) one member of the page's "hide" object.
void saveHide(QJsonObject& page, const QString& key, const std::optional<QJsonValue>& value);
/// The hidden weekdays after a tap on `day`: removed when hidden, else added in order.
QList<qint64> toggledDay(QList<qint64> days, int day);
/// The booking target after another kind was chosen: "details" kept but for
/// video and resource, "name" kept for custom, a resource id for resource.
void changeKind(QJsonObject& page, const QString& kind, const std::optional<QString>& firstResource);
/// Sets (or, with empty text, removes) one member of the page's "bookTo".
void saveBookTo(QJsonObject& page, const QString& key, const QString& value);

/// The slug as typed, made an address: lower case, each run outside "a" to
/// "z", "0" to "9" and "-" one "-", "-" trimmed from both ends.
QString normalisedSlug(const QString& text);
/// Hours rounded to the nearest quarter, halves away from zero.
double quarterHours(double hours);
/// The lengths the "Lengths" field offers: the fixed list and the current ones, once each, ascending.
QList<int> offeredLengths(const QList<int>& current);

/// One override call of the "Up to" field.
struct UpToCall {
    QString key;
    std::optional<QJsonValue> value;
    friend bool operator==(const UpToCall&, const UpToCall&) = default;
};
/// What a change of the book-ahead field writes: working weeks are kept only
/// while the page says "maxAdvanceWeeks", days while it says only "maxAdvanceDays".
QList<UpToCall> upToCalls(const QString& key, const QJsonValue& value, const Shown& shown);

} // namespace pageedits
