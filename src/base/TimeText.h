#pragma once

#include <QDateTime>
#include <QString>

/// The time of day of an instant in the user's zone: two-digit hour in the
/// locale's hour cycle without an AM/PM marker, then two-digit minutes joined
/// as the locale joins them ("09:30", "9.30" style separators included).
QString clock(const QDateTime& instant);

/// clock(start) + " – " + clock(end).
QString timeRange(const QDateTime& start, const QDateTime& end);
