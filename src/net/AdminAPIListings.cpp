// AdminAPI: a structure's listings (with the offline merge), a page's slots,
// the avoid-overlap calendars, display preferences and the workbench inputs.

#include "net/AdminAPI.h"

#include "net/OfflineCache.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using SlotsAnswer = json::Field<QList<Span>, "slots">;

// Reads a structure's listings and a page's slots, loads and saves the avoid-overlap calendars and
// display preferences, and fetches the workbench's script and snapshot. Most calls build a path
// and query, decode the answer through a small local struct and return its content. Listings also
// have an offline way: when the server can't be reached, the answers kept for the same account and
// path are merged and cut to the requested range. The workbench calls hand back text or raw bytes
// instead of decoded types.
struct AvoidAnswer {
    StructureSettings::CalendarIds calendarIds;

    static AvoidAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        // The missing key is reported through a required read, so it fails like other missing
        // keys; a key that is there is left to the decoder of the calendar ids.
        if (!object.contains("calendarIds"_L1))
            object.required<QJsonValue>("calendarIds"_L1); // fails as a missing key
        return { object.with(
            "calendarIds"_L1, [](const json::Value& ids) { return StructureSettings::CalendarIds::decode(ids); }) };
    }
};

// The workbench's snapshot is the script's to read: the host asks only that
// it is the JSON object the script is handed, not another value.
struct SnapshotAnswer {
    static SnapshotAnswer decode(const json::Value& value)
    {
        static_cast<void>(json::Object(value));
        return {};
    }
};

struct PrefsAnswer {
    std::optional<DisplayPrefs> prefs;

    static PrefsAnswer decode(const json::Value& value)
    {
        return { json::Object(value).optional<DisplayPrefs>("prefs"_L1) };
    }
};

// A length without a number of minutes is sent as the word "whole"; one of 30 minutes is sent as
// "30".
QString lengthText(const Length& length)
{
    const std::optional<qint64> minutes = length.minutes();
    return minutes ? QString::number(*minutes) : u"whole"_s;
}

QString listingsPath(const QString& structure)
{
    return u"structures/"_s + AdminAPI::segment(structure) + u"/listings"_s;
}

} // namespace

// Joins several kept answers into one without repeats. The first copy of an entry wins, so the
// order of the answers decides which version of a changed listing is shown.
Listings AdminAPI::mergeListings(const QList<QByteArray>& answers, const QDateTime& from, const QDateTime& to)
{
    // Both comparisons are strict, so touching the range is not enough: for 10:00 to 12:00, an
    // entry from 9:00 to 10:00 is out and one from 9:30 to 10:30 is in.
    const auto inRange = [&](const QDateTime& start, const QDateTime& end) { return end > from && start < to; };
    // The open list starts empty rather than absent; the append through it further down relies on
    // that, and the result has a list even when no answer held one.
    Listings merged { {}, QList<Span>() };
    QSet<QPair<QString, qint64>> seenListings;
    QSet<QPair<qint64, qint64>> seenSpans;
    for (const QByteArray& bytes : answers) {
        Listings answer;
        try {
            answer = decode<Listings>(bytes);
        } catch (const json::DecodeError&) {
            continue; // a damaged kept answer costs only itself
        }
        for (Listings::Listing& listing : answer.listings) {
            if (!inRange(listing.start, listing.end))
                continue;
            // The start is part of the key, so occurrences sharing an event id but starting at
            // different times are all kept. Without an event id the title takes its place. The key
            // is built before the listing is moved from.
            const QPair<QString, qint64> key { listing.eventId.value_or(listing.title),
                listing.start.toMSecsSinceEpoch() };
            if (seenListings.contains(key))
                continue;
            seenListings.insert(key);
            merged.listings.append(std::move(listing));
        }
        for (const Span& span : answer.open.value_or(QList<Span>())) {
            // Open spans count as repeats only when both ends match: 9:00 to 10:00 and 9:00 to
            // 11:00 both stay, and overlapping spans are not joined.
            const QPair<qint64, qint64> key { span.start.toMSecsSinceEpoch(), span.end.toMSecsSinceEpoch() };
            if (!inRange(span.start, span.end) || seenSpans.contains(key))
                continue;
            seenSpans.insert(key);
            merged.open->append(span);
        }
    }
    return merged;
}

QCoro::Task<Listings> AdminAPI::listings(QString structure, QString from, QString to, std::optional<QString> page) const
{
    const AdminAPI self = *this;
    const QString path = listingsPath(structure);
    Query query { { u"from"_s, from }, { u"to"_s, to } };
    // The request names a page or asks for the open spans, not both.
    if (page)
        query.insert(u"page"_s, *page);
    else
        query.insert(u"open"_s, u"1"_s);
    std::exception_ptr failure;
    try {
        QCoro::Task<Listings> reading = self.get<Listings>(path, query);
        const Listings answer = co_await std::move(reading);
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    // Kept answers stand in only for an unreachable server. Other failures, such as a refused
    // request, reach the caller, and a server-only client gets even the unreachable failure.
    if (!unreachable(failure) || self.serverOnly)
        std::rethrow_exception(failure);
    // The lookup is given no query, so the requested range is applied by the merge. With nothing
    // kept, the result is an empty set of listings rather than a failure.
    co_return mergeListings(OfflineCache::of(self.origin).all(self.account(), path), day(from), day(to));
}

QCoro::Task<QList<Span>> AdminAPI::pageSlots(
    QString structure, QString page, QString from, QString to, std::optional<Length> length) const
{
    const AdminAPI self = *this;
    Query query { { u"from"_s, from }, { u"to"_s, to } };
    // Without a length the parameter is left out, which leaves the choice to the server.
    if (length)
        query.insert(u"length"_s, lengthText(*length));
    const QString path = u"structures/"_s + segment(structure) + u"/pages/"_s + segment(page) + u"/slots"_s;
    QCoro::Task<SlotsAnswer> reading = self.get<SlotsAnswer>(path, query);
    const SlotsAnswer answer = co_await std::move(reading);
    co_return answer.value;
}

QCoro::Task<StructureSettings::CalendarIds> AdminAPI::avoidOverlap() const
{
    const AdminAPI self = *this;
    QCoro::Task<AvoidAnswer> reading = self.get<AvoidAnswer>(u"avoid-overlap"_s);
    const AvoidAnswer answer = co_await std::move(reading);
    co_return answer.calendarIds;
}

QCoro::Task<void> AdminAPI::saveAvoidOverlap(StructureSettings::CalendarIds ids) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"calendarIds"_s, ids.toJson() } };
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"avoid-overlap"_s, body);
    co_await std::move(sending);
}

QCoro::Task<std::optional<DisplayPrefs>> AdminAPI::displayPrefs() const
{
    const AdminAPI self = *this;
    QCoro::Task<PrefsAnswer> reading = self.get<PrefsAnswer>(u"display-prefs"_s);
    const PrefsAnswer answer = co_await std::move(reading);
    co_return answer.prefs;
}

QCoro::Task<void> AdminAPI::saveDisplayPrefs(DisplayPrefs prefs) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"display-prefs"_s, prefs.toJson());
    co_await std::move(sending);
}

QCoro::Task<QString> AdminAPI::workbenchScript() const
{
    const AdminAPI self = *this;
    QCoro::Task<QByteArray> reading = self.request(u"GET"_s, u"workbench.js"_s, {}, std::nullopt, true);
    const QByteArray bytes = co_await std::move(reading);
    // Invalid sequences become U+FFFD rather than failing.
    co_return QString::fromUtf8(bytes);
}

QCoro::Task<QByteArray> AdminAPI::workbenchSnapshot(QString from, QString to) const
{
    const AdminAPI self = *this;
    const Query query { { u"from"_s, from }, { u"to"_s, to } };
    // Kept for offline reading only once it reads as a snapshot, as `get`;
    // the script is handed the bytes as they came.
    QCoro::Task<Read<SnapshotAnswer>> reading = readAs<SnapshotAnswer>(self, u"structures/workbench"_s, query);
    // Not const, so that the bytes can be moved out instead of copied.
    Read<SnapshotAnswer> read = co_await std::move(reading);
    co_return std::move(read.bytes);
}
