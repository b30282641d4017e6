// monthYearText: the locale's best pattern for a month and its year.
#include "base/MonthYearText.h"

#include "base/SkeletonText.h"

#include <QDateTime>
#include <QTimeZone>

QString monthYearText(QDate date, const QLocale& locale)
{
    if (!date.isValid())
        return QString();
    // The day at noon UTC, worded in UTC: the month and year are the date's own.
    const QString text = skeletonText(QDateTime(date, QTime(12, 0), Qt::UTC), "yMMMM", locale, QTimeZone::utc());
    return text.isEmpty() ? locale.toString(date, QStringLiteral("MMMM yyyy")) : text;
}
