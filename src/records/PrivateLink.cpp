/*
 * Reads and writes a private booking link as JSON, hashes it and builds the text that names it.
 * The decoders and toJson() spell the same keys separately, so a key renamed in one must be
 * renamed in the other. For the text, title() calls span(), which picks a form from the days the
 * range covers and takes the labels from the small helpers between them. The range's end is
 * exclusive, so the last covered second, not the end itself, decides which day is the last.
 */
#include "records/PrivateLink.h"
#include "base/SkeletonText.h"

#include "base/IsoDate.h"
#include "base/TimeText.h"
#include "records/Hashing.h"

#include <QJsonArray>
#include <QLocale>

using namespace Qt::StringLiterals;

PrivateLink::Part PrivateLink::Part::decode(const json::Value& value)
{
    const json::Object object(value);
    // Designated initialisers must follow the order in which the struct declares its members.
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
    // The key is written only when windows is set, so an absent value stays apart from an empty
    // list, which is written as [].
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
    // The test is for presence, not for content: a list that is present but empty gives no spans,
    // and only an absent one falls back to the whole range.
    if (windows)
        return *windows;
    return { Part { from, to } };
}

namespace {

bool isStartOfDay(const QDateTime& instant, const QTimeZone& zone)
{
    // Compares with the first instant of the day instead of with 00:00, so a day whose midnight is
    // skipped by a clock change still counts from where it really starts.
    return instant.toTimeZone(zone).date().startOfDay(zone) == instant;
}

// The day of the month and abbreviated month of an instant in the user's zone.
QString dayLabel(const QDateTime& instant)
{
    return skeletonText(instant, "dMMM");
}

// The day of the month alone, as the day label writes it.
QString dayOfMonthText(const QDateTime& instant)
{
    return skeletonText(instant, "d");
}

// Whether the locale's day label puts the day before the month ("12 May",
// "12. Mai") rather than after it ("May 12", "5月12日"). Quoted literals in
// the pattern are skipped.
bool dayComesFirst()
{
    // The first unquoted letter of either kind decides: "d MMM" gives true, "MMM d" gives false.
    const QString pattern = skeletonPattern("dMMM");
    bool quoted = false;
    for (const QChar c : pattern) {
        // A doubled quote, which stands for a literal one, flips the flag twice and so leaves it
        // as it was.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'd')
            return true;
        else if (!quoted && (c == u'M' || c == u'L'))
            return false;
    }
    return true;
}

} // namespace

QString PrivateLink::span(const QTimeZone& zone) const
{
    // One second back puts an end at midnight on the day before: 12 May 00:00 to 15 May 00:00
    // covers the 12th to the 14th, and 12 May 00:00 to 13 May 00:00 is the 12th alone.
    const QDateTime end = to.addSecs(-1);
    const QDate first = from.toTimeZone(zone).date();
    const QDate last = end.toTimeZone(zone).date();

    // Whole days at both ends need no times of day. The end is tested as given, since the shifted
    // one is never at a day's start.
    if (isStartOfDay(from, zone) && isStartOfDay(to, zone)) {
        if (first == last)
            return dayLabel(from);
        // Days of one month name the month once, on the side the locale
        // writes it: "12–14 May" where the day comes first, "May 12–14"
        // where the month does.
        if (first.year() == last.year() && first.month() == last.month())
            return dayComesFirst() ? dayOfMonthText(from) + u'–' + dayLabel(end)
                                   : dayLabel(from) + u'–' + dayOfMonthText(end);
        // Reached when the month or the year differs, so both sides need their own month: "30 May
        // – 2 Jun".
        return dayLabel(from) + u" – "_s + dayLabel(end);
    }
    // A range from 09:00 to the next midnight also lands here, because its last second is still on
    // the same day.
    if (first == last)
        return dayLabel(from) + u", "_s + timeRange(from, to);
    // Labels the real end, because its clock time follows: 3 May 09:00 to 5 May 00:00 must name
    // the 5th. The shifted end would pair the 4th with 00:00.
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
