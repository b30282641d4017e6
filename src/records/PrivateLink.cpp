#include "records/PrivateLink.h"

#include "base/IsoDate.h"
#include "base/TimeText.h"
#include "records/Hashing.h"

#include <QJsonArray>
#include <QLocale>

using namespace Qt::StringLiterals;

PrivateLink::Part PrivateLink::Part::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .from = object.required<QDateTime>("from"_L1),
        .to = object.required<QDateTime>("to"_L1),
    };
}

QJsonObject PrivateLink::Part::toJson() const
{
    return { { u"from"_s, isoText(from) }, { u"to"_s, isoText(to) } };
}

PrivateLink PrivateLink::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .token = object.required<QString>("token"_L1),
        .structureId = object.required<QString>("structureId"_L1),
        .pageId = object.required<QString>("pageId"_L1),
        .pageTitle = object.required<QString>("pageTitle"_L1),
        .pageSlug = object.required<QString>("pageSlug"_L1),
        .length = object.required<Length>("length"_L1),
        .from = object.required<QDateTime>("from"_L1),
        .to = object.required<QDateTime>("to"_L1),
        .windows = object.optional<QList<Part>>("windows"_L1),
        .url = object.required<QString>("url"_L1),
        .createdAt = object.required<QDateTime>("createdAt"_L1),
    };
}

QJsonObject PrivateLink::toJson() const
{
    QJsonObject object {
        { u"token"_s, token },
        { u"structureId"_s, structureId },
        { u"pageId"_s, pageId },
        { u"pageTitle"_s, pageTitle },
        { u"pageSlug"_s, pageSlug },
        { u"length"_s, length.json() },
        { u"from"_s, isoText(from) },
        { u"to"_s, isoText(to) },
        { u"url"_s, url },
        { u"createdAt"_s, isoText(createdAt) },
    };
    if (windows) {
        QJsonArray array;
        for (const Part& part : *windows)
            array.append(part.toJson());
        object.insert(u"windows"_s, array);
    }
    return object;
}

QList<PrivateLink::Part> PrivateLink::spans() const
{
    if (windows)
        return *windows;
    return { Part { from, to } };
}

namespace {

bool isStartOfDay(const QDateTime& instant, const QTimeZone& zone)
{
    return instant.toTimeZone(zone).date().startOfDay(zone) == instant;
}

bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The locale's pattern for a day of the month with an abbreviated month
// ("MMM d", "d. MMM", "M月d日"), taken from its long date format: the day and
// month fields are kept with what stands between them, weekday and year go.
// A trailing word after the last kept field stays (the "日" of "d日"); a
// trailing separator does not.
QString dayMonthPattern(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::LongFormat);
    struct Piece {
        QString text;
        bool kept = false;
        bool field = false;
    };
    QList<Piece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype j = i;
        if (format[i] == u'\'') {
            j = format.indexOf(u'\'', i + 1);
            j = j < 0 ? format.size() : j + 1;
            pieces.append({ format.mid(i, j - i) });
        } else if (isPatternLetter(format[i])) {
            while (j < format.size() && format[j] == format[i])
                ++j;
            const QChar letter = format[i];
            const qsizetype count = j - i;
            if (letter == u'd' && count <= 2)
                pieces.append({ u"d"_s, true, true });
            else if (letter == u'M' && count <= 2 && j < format.size() && format[j].isLetter()
                && !isPatternLetter(format[j]))
                pieces.append({ u"M"_s, true, true }); // a numeric month with its word ("5月")
            else if (letter == u'M')
                pieces.append({ u"MMM"_s, true, true });
            else
                pieces.append({ QString(), false, true });
        } else {
            while (j < format.size() && format[j] != u'\'' && !isPatternLetter(format[j]))
                ++j;
            pieces.append({ format.mid(i, j - i) });
        }
        i = j;
    }

    qsizetype firstKept = -1;
    qsizetype lastKept = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces[i].kept) {
            if (firstKept < 0)
                firstKept = i;
            lastKept = i;
        }
    }
    if (firstKept < 0)
        return u"MMM d"_s;
    QString pattern;
    for (qsizetype i = firstKept; i <= lastKept; ++i) {
        if (pieces[i].kept || !pieces[i].field)
            pattern += pieces[i].text;
    }
    if (lastKept + 1 < pieces.size() && !pieces[lastKept + 1].field) {
        const QString& trailing = pieces[lastKept + 1].text;
        if (!trailing.isEmpty() && trailing.front().isLetter() && !trailing.startsWith(u'\''))
            pattern += trailing.section(u' ', 0, 0);
    }
    return pattern;
}

// The day of the month and abbreviated month of an instant in the user's zone.
QString dayLabel(const QDateTime& instant)
{
    const QLocale locale;
    return locale.toString(instant.toLocalTime().date(), dayMonthPattern(locale));
}

// The day of the month alone, as the day label writes it.
QString dayOfMonthText(const QDateTime& instant)
{
    return QLocale().toString(instant.toLocalTime().date(), u"d"_s);
}

} // namespace

QString PrivateLink::span(const QTimeZone& zone) const
{
    const QDateTime end = to.addSecs(-1);
    const QDate first = from.toTimeZone(zone).date();
    const QDate last = end.toTimeZone(zone).date();

    if (isStartOfDay(from, zone) && isStartOfDay(to, zone)) {
        if (first == last)
            return dayLabel(from);
        if (first.year() == last.year() && first.month() == last.month())
            return dayOfMonthText(from) + u'–' + dayLabel(end);
        return dayLabel(from) + u" – "_s + dayLabel(end);
    }
    if (first == last)
        return dayLabel(from) + u", "_s + timeRange(from, to);
    return dayLabel(from) + u' ' + clock(from) + u" – "_s + dayLabel(to) + u' ' + clock(to);
}

QString PrivateLink::title(const QTimeZone& zone) const
{
    return pageTitle + u" · "_s + length.label() + u" · "_s + span(zone);
}

size_t qHash(const PrivateLink::Part& part, size_t seed) noexcept
{
    return records::hashFields(seed, part.from, part.to);
}

size_t qHash(const PrivateLink& link, size_t seed) noexcept
{
    return records::hashFields(seed, link.token, link.structureId, link.pageId, link.pageTitle, link.pageSlug,
        link.length, link.from, link.to, link.windows, link.url, link.createdAt);
}
