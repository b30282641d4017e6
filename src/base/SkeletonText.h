#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

/// An instant in the local time zone, worded by the locale's best pattern for
/// a date-field skeleton ("EEEdMMMy": "Tue, Dec 15, 2026", "Di., 15. Dez.
/// 2026"): the locale chooses the order and punctuation of the fields.
QString skeletonText(const QDateTime& instant, const char* skeleton, const QLocale& locale = QLocale());
