/*
 * Holds a booking length as minutes or the whole slot, and converts it to a label and to and from
 * JSON.
 */
#include "records/Length.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

QString minutesText(qint64 minutes)
{
    // Negative numbers also end here, so -90 reads "-90m" and the division below sees 60 or more.
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + u'h';
    // The rest is padded to two digits: 65 gives "1h05", 90 gives "1h30".
    return u"%1h%2"_s.arg(hours).arg(rest, 2, 10, QChar(u'0'));
}

std::optional<qint64> Length::minutes() const
{
    // Keeps the stored 0 of the whole slot from passing for a fixed length of zero minutes.
    if (m_kind == Kind::Whole)
        return std::nullopt;
    return m_minutes;
}

QString Length::label() const
{
    return m_kind == Kind::Whole ? u"Whole"_s : minutesText(m_minutes);
}

QJsonValue Length::json() const
{
    return m_kind == Kind::Whole ? QJsonValue(u"whole"_s) : QJsonValue(m_minutes);
}

Length Length::decode(const json::Value& value)
{
    if (value.raw().isDouble()) {
        try {
            return ofMinutes(value.toInt64());
        } catch (const json::DecodeError&) {
            // Not an integer: the text reading below decides, and its error is the one reported.
        }
    }
    (void)value.toString();
    // The text was read only for its error; its content is dropped.
    return whole();
}

size_t qHash(const Length& length, size_t seed) noexcept
{
    return records::hashFields(seed, length.kind(), length.minutes());
}
