#include "base/TimeText.h"

#include "base/SkeletonText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <chrono>
#include <ctime>
#include <limits>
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
// The grid builds its picture again on every change, asking for the same
// clocks each time: the answers of the zone as last read are kept by second,
// and forgotten whenever the zone is read again.
std::optional<std::pair<int, int>> localHourMinute(const QDateTime& instant)
{
    using namespace std::chrono;
    struct Known {
        std::time_t second = std::numeric_limits<std::time_t>::min();
        int hour = 0;
        int minute = 0;
    };
    thread_local std::array<Known, 1024> known;
    thread_local steady_clock::time_point zoneRead;
    const steady_clock::time_point now = steady_clock::now();
    if (zoneRead == steady_clock::time_point {} || now - zoneRead > milliseconds(100)) {
        tzset();
        zoneRead = now;
        known.fill(Known {});
    }
    const qint64 msecs = instant.toMSecsSinceEpoch();
    const std::time_t seconds = std::time_t(msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000));
    Known& slot = known[std::size_t(quint64(seconds) * 0x9E3779B97F4A7C15ull >> 54)];
    if (slot.second == seconds)
        return std::pair { slot.hour, slot.minute };
    std::tm parts {};
    if (!localtime_r(&seconds, &parts))
        return std::nullopt;
    slot = Known { seconds, parts.tm_hour, parts.tm_min };
    return std::pair { parts.tm_hour, parts.tm_min };
}

} // namespace

namespace {

// The grid asks for many clocks per picture: the locale's format is read
// once per locale, not per call.
const ClockStyle& currentStyle()
{
    thread_local std::optional<QLocale> cachedLocale;
    thread_local ClockStyle style;
    const QLocale locale;
    if (!cachedLocale || *cachedLocale != locale) {
        style = clockStyle(locale);
        cachedLocale = locale;
    }
    return style;
}

// The hour (in the style's cycle) and minute of an instant on the system's clock.
std::pair<int, int> clockParts(const QDateTime& instant, const ClockStyle& style)
{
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
    return { hour, local->second };
}

// Writes "hh<separator>mm" at `out` (two digits each; hour and minute are
// not negative) and returns the end: the text is made in place, in one
// allocation for the whole.
QChar* writeClock(QChar* out, int hour, int minute, const QString& separator)
{
    *out++ = QChar(char16_t(u'0' + hour / 10 % 10));
    *out++ = QChar(char16_t(u'0' + hour % 10));
    for (const QChar c : separator)
        *out++ = c;
    *out++ = QChar(char16_t(u'0' + minute / 10 % 10));
    *out++ = QChar(char16_t(u'0' + minute % 10));
    return out;
}

QString oddClock(int hour, int minute, const ClockStyle& style)
{
    return u"%1%2%3"_s.arg(hour, 2, 10, QChar(u'0')).arg(style.separator).arg(minute, 2, 10, QChar(u'0'));
}

} // namespace

QString clock(const QDateTime& instant)
{
    const ClockStyle& style = currentStyle();
    const auto [hour, minute] = clockParts(instant, style);
    if (hour < 0 || minute < 0 || hour > 99 || minute > 99)
        return oddClock(hour, minute, style);
    QString text(4 + style.separator.size(), Qt::Uninitialized);
    writeClock(text.data(), hour, minute, style.separator);
    return text;
}

QString timeRange(const QDateTime& start, const QDateTime& end)
{
    const ClockStyle& style = currentStyle();
    const auto [startHour, startMinute] = clockParts(start, style);
    const auto [endHour, endMinute] = clockParts(end, style);
    const auto plain = [](int hour, int minute) { return hour >= 0 && minute >= 0 && hour <= 99 && minute <= 99; };
    static const QString dash = u" – "_s;
    if (!plain(startHour, startMinute) || !plain(endHour, endMinute)) {
        const QString from = plain(startHour, startMinute) ? clock(start) : oddClock(startHour, startMinute, style);
        const QString to = plain(endHour, endMinute) ? clock(end) : oddClock(endHour, endMinute, style);
        return from + dash + to;
    }
    QString text(8 + 2 * style.separator.size() + dash.size(), Qt::Uninitialized);
    QChar* out = writeClock(text.data(), startHour, startMinute, style.separator);
    for (const QChar c : dash)
        *out++ = c;
    writeClock(out, endHour, endMinute, style.separator);
    return text;
}

bool twelveHourClock(const QLocale& locale)
{
    return clockStyle(locale).twelveHour;
}

QString withoutSeconds(const QString& format)
{
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    // Walks the pattern's fields (runs of one letter outside quotes), keeping
    // what stands between two kept fields.
    QString kept;
    QString between;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (quoted || !isLetter(c)) {
            if (c == u'\'')
                quoted = !quoted;
            between += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < format.size() && format[end] == c)
            ++end;
        if (c == u's' || c == u'z') {
            // Seconds and their fractions go with the separator before them.
            between.clear();
        } else {
            kept += between + format.mid(i, end - i);
            between.clear();
        }
        i = end;
    }
    return kept + between;
}

QString timePattern(const QLocale& locale)
{
    return withoutSeconds(locale.timeFormat(QLocale::ShortFormat));
}

QString timeText(QTime time, const QLocale& locale)
{
    return locale.toString(time, timePattern(locale));
}

QString timeText(const QDateTime& instant, const QLocale& locale, const QTimeZone& zone)
{
    return timeText(instant.toTimeZone(zone).time(), locale);
}

QString timeText(const QDateTime& instant)
{
    return timeText(instant.toLocalTime().time(), QLocale());
}

QString timeSpanText(const QDateTime& start, const QDateTime& end)
{
    return timeText(start) + QChar(0x2013) + timeText(end);
}

bool hourWithDayPeriod(const QLocale& locale)
{
    // A day-period field ("a") outside the pattern's quoted literals.
    bool quoted = false;
    for (const QChar c : skeletonPattern("j", locale)) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'a')
            return true;
    }
    return false;
}

QString hourLabel(int hour, const QLocale& locale)
{
    if (!hourWithDayPeriod(locale))
        return QString::asprintf("%02d:00", hour);
    // The hour on today's date (a skipped hour reads as the next one there is).
    const QDateTime at(QDate::currentDate(), QTime(hour, 0));
    return skeletonText(at.isValid() ? at : QDateTime::currentDateTime(), "j", locale);
}

QString dayAndTimePattern(const char* dateSkeleton, const QLocale& locale)
{
    // ICU orders and joins the fields; the hour field is the one of the
    // locale's own clock, whatever ICU would pick for the locale's name.
    const QByteArray skeleton = QByteArray(dateSkeleton) + (twelveHourClock(locale) ? "hmm" : "Hmm");
    return skeletonPattern(skeleton.constData(), locale);
}

QString dayAndTimeText(const QDateTime& instant, const char* dateSkeleton, const QLocale& locale, const QTimeZone& zone)
{
    const QByteArray skeleton = QByteArray(dateSkeleton) + (twelveHourClock(locale) ? "hmm" : "Hmm");
    const QString text = skeletonText(instant, skeleton.constData(), locale, zone);
    if (!text.isEmpty())
        return text;
    return skeletonText(instant, dateSkeleton, locale, zone) + u", "_s + timeText(instant, locale, zone);
}

QString dayAndTimeText(const QDateTime& instant, const char* dateSkeleton)
{
    return dayAndTimeText(instant, dateSkeleton, QLocale(), QTimeZone::systemTimeZone());
}
