#include "base/TimeText.h"

#include <QLocale>
#include <QRegularExpression>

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
    const QTime time = instant.toLocalTime().time();
    int hour = time.hour();
    if (style.twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const int minute = time.minute();
    if (!time.isValid())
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
