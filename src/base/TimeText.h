#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

/// The time of day of an instant in the user's zone: two-digit hour in the
/// locale's hour cycle without an AM/PM marker, then two-digit minutes joined
/// as the locale joins them ("09:30", "9.30" style separators included).
QString clock(const QDateTime& instant);

/// clock(start) + " – " + clock(end).
QString timeRange(const QDateTime& start, const QDateTime& end);

class QTimeZone;

// The one clock of every view outside the grid: the locale's 24- or 12-hour
// clock (as its short time format has it), hours and minutes, never seconds.

/// Whether the locale keeps a 12-hour clock: its short time format has an AM/PM field.
bool twelveHourClock(const QLocale& locale);
/// A date or time pattern (Qt's syntax) without its seconds fields, each
/// dropped with the separator before it ("HH:mm:ss" gives "HH:mm").
QString withoutSeconds(const QString& format);
/// The locale's short time pattern without seconds (the C locale writes
/// "HH:mm:ss" there).
QString timePattern(const QLocale& locale);
/// A time of day in the locale's clock: "14:05", "2:05 PM".
QString timeText(QTime time, const QLocale& locale);
/// An instant's time of day in `zone`.
QString timeText(const QDateTime& instant, const QLocale& locale, const QTimeZone& zone);
/// An instant's time of day in the system's zone and the default locale.
QString timeText(const QDateTime& instant);
/// timeText(start) + "–" + timeText(end), in the system's zone and the default locale.
QString timeSpanText(const QDateTime& start, const QDateTime& end);
/// Whether the locale's hour alone (the skeleton "j") is written with a
/// day-period marker: the grid's hour labels then take the marker.
bool hourWithDayPeriod(const QLocale& locale);
/// The grid's label of hour `hour` (1 to 23) on the hour: the locale's hour
/// with its day-period marker where the locale writes one ("1 PM"), else
/// the hour in two digits with ":00" ("13:00").
QString hourLabel(int hour, const QLocale& locale);
/// A date worded by a date-field skeleton ("dMMM", "EEEdMMM") with the time
/// of day in the locale's clock, ordered and joined as the locale joins them:
/// "Dec 19, 2:15 PM", "19 Dec, 14:15".
QString dayAndTimeText(
    const QDateTime& instant, const char* dateSkeleton, const QLocale& locale, const QTimeZone& zone);
/// The same in the system's zone and the default locale.
QString dayAndTimeText(const QDateTime& instant, const char* dateSkeleton);
/// The pattern (ICU's syntax) dayAndTimeText() words a date with.
QString dayAndTimePattern(const char* dateSkeleton, const QLocale& locale);
