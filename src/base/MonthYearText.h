#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

/// The full month name and the year of `date`, in the order and words of
/// `locale` ("December 2026", "Dezember 2026", "2026年12月"): the locale's
/// pattern for the "yMMMM" skeleton. Shared by every title that names a month.
QString monthYearText(QDate date, const QLocale& locale = QLocale());
