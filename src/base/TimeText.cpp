#include "base/TimeText.h"

#include <QLocale>
#include <QRegularExpression>

#include <chrono>
#include <ctime>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct ClockStyle {
    bool twelveHour = false;
    QString separator = u":"_s;
};

// Reads the hour cycle and the hour-minute separator from the locale's short
// time format ("h:mm AP", "HH:mm", "HH.mm", ...).
ClockStyle clockStyle(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    ClockStyle style;
    style.twelveHour = format.contains(u'a', Qt::CaseInsensitive);
    static const QRegularExpression hourField(u"[hH]"_s);
    const qsizetype hour = format.indexOf(hourField);
    if (hour < 0)
        return style;
    qsizetype begin = hour;
    while (begin < format.size() && (format[begin] == u'h' || format[begin] == u'H'))
        ++begin;
    qsizetype end = begin;
    while (end < format.size() && format[end] != u'm')
        ++end;
    if (end < format.size() && end > begin)
        style.separator = format.mid(begin, end - begin).remove(u'\'');
    return style;
}

// The hour and minute of an instant in the system's zone. Qt reads the zone
// database again (a file status call) on each local conversion, and a grid
// asks for hundreds of clocks per picture; localtime_r uses the zone as last
// read, so it is read again here at most every tenth of a second, which still
// follows a change of the system's zone at once for a person.
std::optional<std::pair<int, int>> localHourMinute(const QDateTime& instant)
{
    using namespace std::chrono;
    thread_local steady_clock::time_point zoneRead;
    const steady_clock::time_point now = steady_clock::now();
    if (zoneRead == steady_clock::time_point {} || now - zoneRead > milliseconds(100)) {
        tzset();
        zoneRead = now;
    }
    const qint64 msecs = instant.toMSecsSinceEpoch();
    const std::time_t seconds = std::time_t(msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000));
    std::tm parts {};
    if (!localtime_r(&seconds, &parts))
        return std::nullopt;
    return std::pair { parts.tm_hour, parts.tm_min };
}

} // namespace

QString clock(const QDateTime& instant)
{
    // The grid asks for many clocks per picture: read the locale's format
    // once per locale, not per call, and write the digits directly.
    thread_local std::optional<QLocale> cachedLocale;
    thread_local ClockStyle style;
    const QLocale locale;
    if (!cachedLocale || *cachedLocale != locale) {
        style = clockStyle(locale);
        cachedLocale = locale;
    }
    std::optional<std::pair<int, int>> local;
    if (instant.isValid())
        local = localHourMinute(instant);
    if (!local) {
        const QTime time = instant.toLocalTime().time();
        local = std::pair { time.hour(), time.minute() };
    }
    int hour = local->first;
    if (style.twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const int minute = local->second;
    if (hour < 0 || minute < 0)
        return u"%1%2%3"_s.arg(hour, 2, 10, QChar(u'0')).arg(style.separator).arg(minute, 2, 10, QChar(u'0'));
    QString text;
    text.reserve(4 + style.separator.size());
    text.append(QChar(char16_t(u'0' + hour / 10))).append(QChar(char16_t(u'0' + hour % 10)));
    text.append(style.separator);
    text.append(QChar(char16_t(u'0' + minute / 10))).append(QChar(char16_t(u'0' + minute % 10)));
    return text;
}

QString timeRange(const QDateTime& start, const QDateTime& end)
{
    return clock(start) + u" – "_s + clock(end);
}
