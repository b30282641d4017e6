// The phrase record, its settings key, and what a read phrase gives a draft: span, repeat line, minutes.
#include "phrase/EventPhrase.h"

#include "phrase/Reader.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString optionalText(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : u"-"_s;
}

QString clockText(const std::optional<EventPhrase::Clock>& clock)
{
    if (!clock)
        return {};
    return QString::number(clock->minutes()) + (clock->fixed ? u"true"_s : u"false"_s);
}

QString dayText(const std::optional<QDateTime>& day)
{
    return day ? QString::number(day->toSecsSinceEpoch()) : QString();
}

QString repeatText(const EventPhrase::Repeat& r)
{
    QString lasts = u"-"_s;
    if (r.lasts)
        lasts = optionalText(r.lasts->year) + u'/' + optionalText(r.lasts->month) + u'/' + optionalText(r.lasts->day);
    return r.freq + u'|' + QString::number(r.interval) + u'|' + r.byDay.join(u',') + u'|'
        + (r.count ? QString::number(*r.count) : u"-"_s) + u'|' + lasts + u'|'
        + (r.until ? QString::number(r.until->toMSecsSinceEpoch()) : u"-"_s);
}

// The readings of a clock: a settled one has one, an open one the morning and the afternoon.
QList<int> readings(const EventPhrase::Clock& c)
{
    if (c.fixed)
        return { c.minutes() };
    const int m = c.minutes() % 720;
    return { m, m + 720 };
}

int likelier(const EventPhrase::Clock& c)
{
    if (c.fixed)
        return c.minutes();
    const int hour = c.hour != 12 && c.hour < 8 ? c.hour + 12 : c.hour;
    return hour * 60 + c.minute;
}

// The instant at m minutes of day parts `date`, made with `calendar`.
QDateTime atMinutes(QDate date, int m, const Calendar& calendar, const QDateTime& fallback)
{
    const int minutes = std::max(m, 0);
    QDateTime made = calendar.at(date, QTime(minutes / 60 % 24, minutes % 60)).value_or(fallback);
    if (minutes >= 1440)
        made = calendar.addDays(made, minutes / 1440).value_or(made);
    return made;
}

} // namespace

EventPhrase EventPhrase::parse(const QString& text, const QDateTime& now, const Calendar& calendar,
    const QStringList& places, const QHash<QString, QString>& people)
{
    Reader reader(text, now, calendar, places, people);
    return reader.read();
}

const QStringList& EventPhrase::codes()
{
    static const QStringList table { u"SU"_s, u"MO"_s, u"TU"_s, u"WE"_s, u"TH"_s, u"FR"_s, u"SA"_s };
    return table;
}

QStringList EventPhrase::settings() const
{
    QStringList reminderTexts;
    for (int minutes : reminders)
        reminderTexts.append(QString::number(minutes));
    return {
        dayText(day),
        dayText(endDay),
        clockText(from),
        clockText(to),
        duration ? QString::number(*duration, 'g', 17) : QString(),
        allDay ? u"true"_s : u"false"_s,
        timeZone ? QString::fromUtf8(timeZone->id()) : QString(),
        location.value_or(QString()),
        guests.join(u','),
        repeating ? repeatText(*repeating) : QString(),
        reminderTexts.join(u','),
        meet ? u"true"_s : u"false"_s,
    };
}

std::pair<int, std::optional<int>> EventPhrase::minutes(
    const std::optional<Clock>& from, const std::optional<Clock>& to, int otherwise)
{
    int s = otherwise;
    if (from) {
        if (from->fixed || !to || !to->fixed) {
            s = likelier(*from);
        } else {
            s = likelier(*from);
            int best = -1;
            for (int reading : readings(*from))
                if (reading < to->minutes())
                    best = std::max(best, reading);
            if (best >= 0)
                s = best;
        }
    }
    if (!to)
        return { s, std::nullopt };
    const QList<int> ends = readings(*to);
    for (int reading : ends)
        if (reading > s)
            return { s, reading };
    return { s, *std::min_element(ends.cbegin(), ends.cend()) + 1440 };
}

QString EventPhrase::Repeat::line(const QDateTime& first, const Calendar& calendar) const
{
    QStringList parts { u"FREQ="_s + freq };
    if (interval > 1)
        parts.append(u"INTERVAL="_s + QString::number(interval));
    if (!byDay.isEmpty())
        parts.append(u"BYDAY="_s + byDay.join(u','));
    if (count) {
        parts.append(u"COUNT="_s + QString::number(*count));
    } else {
        std::optional<QDateTime> last = until;
        if (!last && lasts) {
            last = calendar.add(first, *lasts);
            if (last)
                last = calendar.addDays(*last, -1);
        }
        if (last) {
            const QDateTime end = calendar.at(calendar.dateOf(*last), QTime(23, 59, 59)).value_or(*last);
            parts.append(u"UNTIL="_s + end.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s));
        }
    }
    return u"RRULE:"_s + parts.join(u';');
}

EventPhrase::Span EventPhrase::span(
    const QDateTime& start, const QDateTime& end, bool drawnAllDay, const Calendar& calendar) const
{
    const QDateTime drawnDay = calendar.startOfDay(start);

    QDateTime first = drawnDay;
    if (day) {
        first = *day;
    } else if (repeating && repeating->freq == u"WEEKLY"_s && !repeating->byDay.isEmpty()) {
        for (int k = 0; k < 7; ++k) {
            const QDateTime candidate = calendar.addDays(drawnDay, k).value_or(drawnDay);
            if (repeating->byDay.contains(codes().at(calendar.weekday(candidate) - 1))) {
                first = candidate;
                break;
            }
        }
    }

    std::optional<QString> rule;
    if (repeating)
        rule = repeating->line(first, calendar);

    const bool timed = from || to || duration;
    if (allDay || (endDay && !timed)) {
        const QDateTime last = std::max(endDay.value_or(first), first);
        return Span { first, calendar.addDays(last, 1).value_or(last), true, rule };
    }
    if (drawnAllDay && !timed) {
        const qint64 days = std::max<qint64>(1, calendar.daysBetween(drawnDay, calendar.startOfDay(end)));
        return Span { first, calendar.addDays(first, days).value_or(first), true, rule };
    }

    const QDate date = calendar.dateOf(first);
    const double defaultLength = drawnAllDay ? 3600.0 : std::max<double>(start.secsTo(end), 900);
    const QTime drawnTime = calendar.timeOf(start);
    const int defaultStart = drawnAllDay ? 540 : drawnTime.hour() * 60 + drawnTime.minute();
    const auto [s, e] = minutes(from, to, defaultStart);

    const Calendar zoned = timeZone ? calendar.inZone(*timeZone) : calendar;
    const QDateTime startAt = atMinutes(date, s, from ? zoned : calendar, first);
    // A length beyond the longest (or no number at all) is no length: the drawn one stands.
    const bool usable = duration && std::isfinite(*duration) && std::abs(*duration) <= longestDuration;
    QDateTime endAt
        = e ? atMinutes(date, *e, zoned, first) : startAt.addMSecs(qint64((usable ? *duration : defaultLength) * 1000));
    if (endDay && *endDay > first) {
        const qint64 days = calendar.daysBetween(first, *endDay);
        endAt = calendar.addDays(endAt, days).value_or(endAt);
    }
    if (endAt < startAt.addSecs(300))
        endAt = startAt.addSecs(300);
    return Span { startAt, endAt, false, rule };
}
