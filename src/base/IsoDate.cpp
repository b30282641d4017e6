/*
 * Turns ISO 8601 instants into UTC date-times and back. Both readers share one template over the
 * view type, so UTF-16 text and raw bytes pass through the same checks. A cursor takes the fields
 * in their fixed order, the zone comes last, and the ranges are checked once the whole text has
 * matched. The fields then become seconds since 1970 by integer arithmetic, from which the
 * date-time is made.
 */
#include "base/IsoDate.h"

namespace {

char16_t unitOf(QChar c)
{
    return c.unicode();
}

char16_t unitOf(char c)
{
    // The cast keeps bytes from 0x80 up in the range 0x80 to 0xff; a signed char would be widened
    // with its sign.
    return static_cast<unsigned char>(c);
}

// A cursor over the text; every read checks bounds so malformed input of any
// length is safe.
template <typename View> class Scanner {
public:
    explicit Scanner(View text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos == m_text.size(); }

    bool take(char16_t c)
    {
        if (m_pos < m_text.size() && unitOf(m_text[m_pos]) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::optional<char16_t> peek() const
    {
        if (m_pos < m_text.size())
            return unitOf(m_text[m_pos]);
        return std::nullopt;
    }

    // Exactly `count` decimal digits.
    bool digits(int count, int& value)
    {
        // Checked before any digit is read, so the loop below needs no bounds check. On failure
        // the cursor stays where it was, though `value` may hold a partial number.
        if (m_text.size() - m_pos < count)
            return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = unitOf(m_text[m_pos + i]);
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        m_pos += count;
        return true;
    }

    // One or more digits of a fraction of a second, as milliseconds.
    bool fraction(int& milliseconds)
    {
        int count = 0;
        milliseconds = 0;
        while (m_pos < m_text.size()) {
            const char16_t c = unitOf(m_text[m_pos]);
            if (c < u'0' || c > u'9')
                break;
            if (count < 3)
                milliseconds = milliseconds * 10 + (c - u'0');
            ++count;
            ++m_pos;
        }
        // Pads a short fraction: ".5" reads as 5 and becomes 500, while ".1239" stops adding at
        // 123.
        for (int i = count; i < 3; ++i)
            milliseconds *= 10;
        return count > 0;
    }

private:
    View m_text;
    qsizetype m_pos = 0;
};

// Days from 1970-01-01 to a civil date (proleptic Gregorian), without
// constructing a QDate: this runs for every instant the server sends.
qint64 daysFromCivil(int year, int month, int day)
{
    // The year is taken to begin in March, so a leap day falls at its end and January and February
    // belong to the year before.
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 2024-05-01: era 5, year of era 24, day of year 61, day of era 8827, so 5 * 146097 + 8827
    // - 719468 = 19844.
    return era * 146097 + dayOfEra - 719468;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "Z", "+HH:MM" or "+HHMM" (also with "-"); the offset in seconds east of UTC.
template <typename View> bool readZone(Scanner<View>& scan, int& offsetSeconds)
{
    if (scan.take(u'Z')) {
        offsetSeconds = 0;
        return true;
    }
    int sign = 0;
    if (scan.take(u'+'))
        sign = 1;
    else if (scan.take(u'-'))
        sign = -1;
    else
        return false;
    int hours = 0;
    int minutes = 0;
    if (!scan.digits(2, hours))
        return false;
    // The result is dropped because the colon is optional: "+05:30" and "+0530" both give 19800.
    scan.take(u':');
    if (!scan.digits(2, minutes) || hours > 23 || minutes > 59)
        return false;
    offsetSeconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

template <typename View> std::optional<QDateTime> parseInstant(View text)
{
    Scanner<View> scan(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    if (!scan.digits(4, year) || !scan.take(u'-') || !scan.digits(2, month) || !scan.take(u'-') || !scan.digits(2, day)
        || !scan.take(u'T') || !scan.digits(2, hour) || !scan.take(u':') || !scan.digits(2, minute) || !scan.take(u':')
        || !scan.digits(2, second))
        return std::nullopt;
    if (scan.take(u'.') && !scan.fraction(milliseconds))
        return std::nullopt;
    int offsetSeconds = 0;
    if (!readZone(scan, offsetSeconds) || !scan.atEnd())
        return std::nullopt;
    // The month is checked before `daysInMonth` uses it as an index. A second of 60 is refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    // The offset is subtracted because it counts east of UTC: 10:00 at "+02:00" is 08:00 UTC.
    const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    // Only the years `isoText` can write back (an offset can carry a time
    // written in year 1 or 9999 past either end).
    static const qint64 first = daysFromCivil(1, 1, 1) * 86400;
    static const qint64 end = daysFromCivil(10000, 1, 1) * 86400;
    if (seconds < first || seconds >= end)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + milliseconds, Qt::UTC);
}

} // namespace

std::optional<QDateTime> parseIsoInstant(QStringView text)
{
    return parseInstant(text);
}

std::optional<QDateTime> parseIsoInstant(QByteArrayView text)
{
    return parseInstant(text);
}

QString isoText(const QDateTime& instant)
{
    // Converted first, since `Qt::ISODate` writes "Z" just for a time in UTC.
    return instant.toUTC().toString(Qt::ISODate);
}
