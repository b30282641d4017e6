// Occurrences: the starts of a repeating event's occurrences, computed locally.
#include "model/queue/Occurrences.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

/// One expansion: the list so far and the tests every candidate passes.
class Expansion {
public:
    Expansion(const RepeatRule& rule, const QDateTime& from, const QDateTime& through, const Calendar& calendar)
        : m_rule(rule)
        , m_from(from)
        , m_through(through)
        , m_calendar(calendar)
        , m_step(std::max(1, rule.interval))
        , m_fromDate(calendar.dateOf(from))
    {
        // Whole seconds: a start with a fraction of a second still counts
        // its own day's occurrence as not before it.
        const QTime time = calendar.timeOf(from);
        m_time = QTime(time.hour(), time.minute(), time.second());
        m_fromWhole = QDateTime::fromSecsSinceEpoch(from.toSecsSinceEpoch(), Qt::UTC);
        if (rule.until) {
            const std::optional<QDateTime> end = calendar.atOrNext(calendar.dateOf(*rule.until), QTime(23, 59, 59));
            m_untilEnd = end ? *end : *rule.until;
        }
    }

    QList<QDateTime> run()
    {
        if (m_through < m_from)
            return {};
        switch (m_rule.freq) {
        case RepeatRule::Freq::daily:
            daily();
            break;
        case RepeatRule::Freq::weekly:
            weekly();
            break;
        case RepeatRule::Freq::monthly:
            monthly();
            break;
        case RepeatRule::Freq::yearly:
            yearly();
            break;
        }
        return m_list;
    }

private:
    bool ok(const QDateTime& date) const
    {
        return date <= m_through && (!m_untilEnd || date <= *m_untilEnd)
            && (!m_rule.count || m_list.size() < *m_rule.count);
    }

    /// The start's time of day on `day`; a skipped time moves to the end of
    /// the gap, a repeated one takes its first instant.
    QDateTime at(QDate day) const
    {
        const std::optional<QDateTime> made = m_calendar.atOrNext(day, m_time);
        return made ? *made : m_calendar.startOfDay(day);
    }

    /// Every occurrence takes the wall-clock time on its own day, counted
    /// from the start's day, so a daylight-saving gap moves only its own day.
    void daily()
    {
        for (qint64 k = 0; m_list.size() < Occurrences::cap; ++k) {
            const QDate day = m_fromDate.addDays(k * m_step);
            if (!day.isValid())
                return;
            const QDateTime date = k == 0 ? m_from : at(day);
            if (!ok(date))
                return;
            m_list.append(date);
        }
    }

    void weekly()
    {
        QSet<int> wanted;
        if (m_rule.byDay.isEmpty())
            wanted.insert(Calendar::weekday(m_fromDate));
        for (const QString& entry : m_rule.byDay) {
            const qsizetype code = RepeatRule::codes().indexOf(entry.right(2));
            if (entry.size() >= 2 && code >= 0)
                wanted.insert(int(code) + 1);
        }
        if (wanted.isEmpty())
            return;
        const QDate first = m_calendar.weekStart(m_fromDate);
        for (qint64 w = 0;; ++w) {
            const QDate week = first.addDays(w * 7 * m_step);
            if (!week.isValid() || m_calendar.startOfDay(week) > m_through || m_list.size() >= Occurrences::cap)
                return;
            for (int offset = 0; offset < 7; ++offset) {
                const QDate day = week.addDays(offset);
                if (!day.isValid() || !wanted.contains(Calendar::weekday(day)))
                    continue;
                const QDateTime date = at(day);
                if (date < m_fromWhole)
                    continue;
                if (!ok(date))
                    return;
                m_list.append(date);
            }
        }
    }

    /// The first weekday entry as an ordinal and a weekday, when it has both.
    std::optional<std::pair<int, int>> ordinal() const
    {
        if (m_rule.byDay.isEmpty())
            return std::nullopt;
        const QString& entry = m_rule.byDay.constFirst();
        if (entry.size() < 3)
            return std::nullopt;
        bool number = false;
        const int n = entry.chopped(2).toInt(&number);
        const qsizetype code = RepeatRule::codes().indexOf(entry.right(2));
        if (!number || code < 0)
            return std::nullopt;
        return std::pair(n, int(code) + 1);
    }

    static std::optional<QDate> nthWeekday(QDate month, int n, int weekday)
    {
        QList<QDate> days;
        for (int d = 1; d <= month.daysInMonth(); ++d) {
            const QDate day(month.year(), month.month(), d);
            if (Calendar::weekday(day) == weekday)
                days.append(day);
        }
        const qsizetype index = n > 0 ? n - 1 : days.size() + n;
        if (n == 0 || index < 0 || index >= days.size())
            return std::nullopt;
        return days.at(index);
    }

    void monthly()
    {
        const QDate first(m_fromDate.year(), m_fromDate.month(), 1);
        const std::optional<std::pair<int, int>> nth = ordinal();
        for (qint64 k = 0;; ++k) {
            const qint64 months = k * m_step;
            if (months > std::numeric_limits<int>::max())
                return;
            const QDate month = first.addMonths(int(months));
            if (!month.isValid() || m_calendar.startOfDay(month) > m_through || m_list.size() >= Occurrences::cap)
                return;
            std::optional<QDate> candidate;
            if (nth)
                candidate = nthWeekday(month, nth->first, nth->second);
            else if (m_fromDate.day() <= month.daysInMonth())
                candidate = QDate(month.year(), month.month(), m_fromDate.day());
            if (!candidate)
                continue;
            const QDateTime date = at(*candidate);
            if (date < m_fromWhole)
                continue;
            if (!ok(date))
                return;
            m_list.append(date);
        }
    }

    /// Each year counts from the start, so 29 February is listed in leap
    /// years only (a skipped year uses no count), as monthly rules skip short
    /// months, and never drifts to the 28th.
    void yearly()
    {
        const bool leapDay = m_fromDate.month() == 2 && m_fromDate.day() == 29;
        for (qint64 k = 0; m_list.size() < Occurrences::yearlyCap; ++k) {
            const qint64 year = m_fromDate.year() + k * m_step;
            if (year > 9999)
                return;
            if (leapDay && !QDate::isLeapYear(int(year))) {
                if (m_calendar.startOfDay(QDate(int(year), 3, 1)) > m_through)
                    return;
                continue;
            }
            const QDate day(int(year), m_fromDate.month(), m_fromDate.day());
            const QDateTime date = k == 0 ? m_from : at(day);
            if (!ok(date))
                return;
            m_list.append(date);
        }
    }

    const RepeatRule& m_rule;
    QDateTime m_from;
    QDateTime m_through;
    const Calendar& m_calendar;
    int m_step;
    QDate m_fromDate;
    QTime m_time;
    QDateTime m_fromWhole;
    std::optional<QDateTime> m_untilEnd;
    QList<QDateTime> m_list;
};

} // namespace

QList<QDateTime> Occurrences::of(
    const RepeatRule& rule, const QDateTime& from, const QDateTime& through, const Calendar& calendar)
{
    return Expansion(rule, from, through, calendar).run();
}
