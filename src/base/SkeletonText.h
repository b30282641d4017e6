#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

/// The locale's best pattern for a date-field skeleton ("yMMMM" gives
/// "MMMM y" in English, "LLLL y" in some others), in ICU's pattern syntax.
/// A skeleton's own hour ("j") is on the clock of the locale's time format
/// (twelveHourClock()), whatever ICU would pick for the locale's name.
/// The locale's pattern generator and each pattern are made once per locale
/// and kept (per thread): making them is far dearer than formatting.
QString skeletonPattern(const char* skeleton, const QLocale& locale = QLocale());

/// An instant in the local time zone, worded by the locale's best pattern for
/// a date-field skeleton ("EEEdMMMy": "Tue, Dec 15, 2026", "Di., 15. Dez.
/// 2026"): the locale chooses the order and punctuation of the fields.
QString skeletonText(const QDateTime& instant, const char* skeleton, const QLocale& locale = QLocale());
/// The same in the time zone `zone`.
QString skeletonText(const QDateTime& instant, const char* skeleton, const QLocale& locale, const QTimeZone& zone);

/// A calendar day named on its own, by weekday, day and month ("EEEEdMMMM":
/// "Tuesday, December 15"), with its year when `withYear` ("EEEEdMMMMy").
QString weekdayDayText(const QDate& day, bool withYear = false, const QLocale& locale = QLocale());
