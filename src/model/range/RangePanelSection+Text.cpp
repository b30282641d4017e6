// RangePanelSection: a picked time range written as one short line.
#include "model/range/RangePanelSection.h"

#include "base/TimeText.h"
#include "model/core/CalendarModel.h"

#include <QLocale>

using namespace Qt::StringLiterals;

QString RangePanelSection::rangeText(const QDateTime& start, const QDateTime& end, bool days) const
{
    const Calendar cal = core().calendar();
    const QLocale locale;
    const QDate first = cal.dateOf(start);
    const QDate last = cal.dateOf(end.addSecs(-1));
    const auto month = [&](QDate date) { return locale.standaloneMonthName(date.month(), QLocale::ShortFormat); };
    const auto day = [](QDate date) { return QString::number(date.day()); };

    QString dates;
    if (first == last)
        dates = month(first) + u' ' + day(first);
    else if (first.year() == last.year() && first.month() == last.month())
        dates = month(first) + u' ' + day(first) + u'→' + day(last);
    else
        dates = month(first) + u' ' + day(first) + u'→' + month(last) + u' ' + day(last);
    if (days)
        return dates;

    // Two-digit clocks alone do not tell morning from evening on a 12-hour
    // dial: there each clock takes the locale's marker.
    const bool marked = twelveHourClock(locale);
    const auto time = [&](const QDateTime& instant) {
        QString text = clock(instant);
        if (marked)
            text += u' ' + (instant.toLocalTime().time().hour() < 12 ? locale.amText() : locale.pmText());
        return text;
    };
    return time(start) + u'→' + time(end) + u", "_s + dates;
}
