#pragma once

// The typed fields of the when rows, made in one place so that the card
// does not depend on how they are built: a line that shows a value while it
// is not edited and reads what is typed when the edit ends.

#include "base/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <optional>

class QWidget;

namespace WhenFields {

/// Which end of the time a field edits, so that a screen reader tells the
/// two apart ("Start time", "End time"); `Only` for the one day of a timed
/// event within a day.
enum class Edge { Start, End, Only };

/// A day: shows `day` in `calendar`, its month grid shading `days` (the
/// first and the last day of the event, both included); a typed or picked
/// day is handed to `pick`.
QWidget* day(const QDateTime& day, std::pair<QDateTime, QDateTime> days, const Calendar& calendar, Edge edge,
    std::function<void(const QDateTime&)> pick, QWidget* parent);
/// A time of day: shows `time` in `calendar`; the typed text is handed to
/// `read`, a time picked from the list to `pick` as the instant it is (on a
/// day whose clock goes back, the list holds an hour twice).
QWidget* time(const QDateTime& time, const Calendar& calendar, Edge edge, std::function<void(const QString&)> read,
    std::function<void(const QDateTime&)> pick, QWidget* parent);
/// The end time of a span within a day: the list offers the 96 times from 15
/// minutes to 24 hours after `start`, each with its length; typed text
/// previews as the end it would make. A picked time goes to `pick` as it is.
QWidget* endTime(const QDateTime& end, const QDateTime& start, const Calendar& calendar,
    std::function<void(const QString&)> read, std::function<void(const QDateTime&)> pick, QWidget* parent);
/// The end time of a span over days: the list offers the quarter hours of
/// the end's day after `start`, each with its length; `onItsDay` reads typed
/// text as an end on that day.
QWidget* lastEndTime(const QDateTime& end, const QDateTime& start, const Calendar& calendar,
    std::function<std::optional<QDateTime>(const QString&)> onItsDay, std::function<void(const QDateTime&)> pick,
    QWidget* parent);
/// A zone: shows `zone`'s name; a typed zone is handed to `pick`.
QWidget* zone(const QTimeZone& zone, std::function<void(const QTimeZone&)> pick, QWidget* parent);
/// The name a screen reader reads for a day or time field of `edge`.
QString fieldName(bool time, Edge edge);
/// The zone's name as the read-only card writes it.
QString zoneName(const QTimeZone& zone);

} // namespace WhenFields
