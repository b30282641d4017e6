#include "app/chrome/MomentLabel.h"
#include "base/TimeText.h"

#include "base/SkeletonText.h"

QString MomentLabel::dayAndTimePattern(const QLocale& locale)
{
    const QString pattern = ::dayAndTimePattern("dMMM", locale);
    return pattern.isEmpty() ? QStringLiteral("d MMM HH:mm") : pattern;
}

QString MomentLabel::text(const QDateTime& moment, const QDateTime& now, const QLocale& locale, const QTimeZone& zone)
{
    const QDateTime local = moment.toTimeZone(zone);
    if (local.date() == now.toTimeZone(zone).date())
        return timeText(local.time(), locale);
    return dayAndTimeText(moment, "dMMM", locale, zone);
}
