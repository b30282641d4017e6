/*
 * Resolves the values a booking page's rows show and turns their edits into changes of the page's
 * JSON. worked reads the typed records and looks for each setting in the page's overrides, then
 * the structure's settings, then a fixed default. The edit functions work on the raw JSON object
 * instead, and each replaces one nested object in it. No state is kept between calls, so a result
 * depends on the arguments alone.
 */
#include "app/editor/PageEdits.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace pageedits {

namespace {

    const QList<int>& fixedLengths()
    {
        static const QList<int> lengths { 15, 20, 30, 45, 60, 75, 90, 120, 150, 180, 240 };
        return lengths;
    }

    // A missing member and one of another type both give an empty object, so an edit that starts
    // from here replaces such a value with a fresh object.
    QJsonObject objectAt(const QJsonObject& object, const QString& key)
    {
        const QJsonValue value = object.value(key);
        return value.isObject() ? value.toObject() : QJsonObject();
    }

    // Lengths without a number of minutes are skipped, so the result can be shorter than the
    // input, or empty.
    QList<int> minutesOf(const QList<Length>& lengths)
    {
        QList<int> minutes;
        for (const Length& length : lengths)
            if (const std::optional<qint64> m = length.minutes())
                minutes.append(int(*m));
        return minutes;
    }

} // namespace

Shown worked(const Structure& structure, const AdminPage& page, const QList<CalendarInfo>& calendars,
    const std::optional<GoogleStatus>& google, bool hasResources)
{
    Shown shown;
    shown.automatic = !structure.mode || *structure.mode == u"auto"_s;
    // The "auto" lengths win whenever that object is present, even if its list is empty; the two
    // lists are never merged.
    shown.lengths = minutesOf(page.autoLengths ? page.autoLengths->lengths : page.lengths);

    // Absent levels become empty objects here, so the lookups below need to test only the last
    // optional of each path.
    const PageOverrides o = page.overrides.value_or(PageOverrides());
    const PageOverrides::Calendar oc = o.calendar.value_or(PageOverrides::Calendar());
    const PageOverrides::Pacing op = o.pacing.value_or(PageOverrides::Pacing());
    const PageOverrides::Limits ol = o.limits.value_or(PageOverrides::Limits());
    const std::optional<StructureSettings>& s = structure.settings;

    // Presence decides, not the value: a page gap of 0 over a structure gap of 15 shows 0.
    shown.gap = op.gapMinutes ? *op.gapMinutes : s ? s->pacing.gapMinutes : 0;
    shown.slotStep = ol.slotStepMinutes ? ol.slotStepMinutes : s ? s->limits.slotStepMinutes : std::nullopt;
    shown.minNotice = op.minNoticeHours ? *op.minNoticeHours : s ? s->pacing.minNoticeHours : 1.0;
    shown.confirmation = ol.requiresConfirmation ? *ol.requiresConfirmation
        : s                                      ? s->limits.requiresConfirmation
                                                 : false;
    shown.hide = page.hide.value_or(PageHide());
    shown.kind = page.bookTo ? page.bookTo->kind : u"custom"_s;

    // The result follows the order of `calendars` and takes its names from there; an id that
    // Google lists but `calendars` lacks is left out.
    if (google && google->bookingsCalendars)
        for (const CalendarInfo& info : calendars)
            if (std::any_of(google->bookingsCalendars->cbegin(), google->bookingsCalendars->cend(),
                    [&](const GoogleStatus::Calendar& c) { return c.id == info.id; }))
                shown.bookingsCalendars.append({ info.id, info.summary });
    shown.locationKinds
        = { { u"video"_s, u"Google Meet"_s }, { u"in-person"_s, u"In person"_s }, { u"custom"_s, u"Location"_s } };
    // A page already booked to a resource keeps that choice in the menu even when no resource
    // exists any more, so its current kind can still be shown.
    if (hasResources || shown.kind == u"resource"_s)
        shown.locationKinds.append({ u"resource"_s, u"Resource"_s });

    shown.avoid = oc.avoid ? *oc.avoid : s ? s->calendar.avoid : true;
    shown.minutesBefore = oc.minutesBefore ? *oc.minutesBefore : s ? s->calendar.minutesBefore : 0;
    shown.minutesAfter = oc.minutesAfter ? *oc.minutesAfter : s ? s->calendar.minutesAfter : 0;
    // The page's and the structure's limits stay apart, unlike the values above, because the
    // overrides section shows one as the value and the other as the prompt.
    shown.ownPerDay = op.maxPerDay;
    shown.ownPerWeek = ol.maxPerWeek;
    shown.structurePerDay = s ? s->pacing.maxPerDay : std::nullopt;
    shown.structurePerWeek = s ? s->limits.maxPerWeek : std::nullopt;
    shown.daysAhead = ol.maxAdvanceDays ? *ol.maxAdvanceDays : s ? s->limits.maxAdvanceDays : 5;
    shown.weeksAhead = ol.maxAdvanceWeeks ? *ol.maxAdvanceWeeks
        : s && s->limits.maxAdvanceWeeks  ? *s->limits.maxAdvanceWeeks
                                          : 2;
    // The page's weeks beat its days, and either beats the structure's choice. A page with only
    // maxAdvanceDays 10 under a structure set to "weeks" gives "days" with daysAhead 10.
    if (ol.maxAdvanceWeeks)
        shown.advanceBy = u"weeks"_s;
    else if (ol.maxAdvanceDays)
        shown.advanceBy = u"days"_s;
    else
        shown.advanceBy = s ? s->limits.advanceBy : std::nullopt;
    return shown;
}

TolvaBookUpTo::Limits upToLimits(const Shown& shown)
{
    return { shown.advanceBy, shown.daysAhead, shown.weeksAhead };
}

void override(QJsonObject& page, const QString& group, const QString& key, const std::optional<QJsonValue>& value)
{
    QJsonObject overrides = objectAt(page, u"overrides"_s);
    QJsonObject part = objectAt(overrides, group);
    if (value)
        part.insert(key, *value);
    else
        part.remove(key);
    // Both objects are copies, so the changed group must go into `overrides` before `overrides`
    // goes into the page; the other way round the change would be lost.
    overrides.insert(group, part);
    page.insert(u"overrides"_s, overrides);
}

void saveLengths(QJsonObject& page, QList<int> lengths, std::optional<int> first)
{
    QJsonObject lengthsAuto = objectAt(page, u"auto"_s);
    std::sort(lengths.begin(), lengths.end());
    const QJsonValue oldValue = lengthsAuto.value(u"defaultLength"_s);
    // A default that is no whole number of minutes (the whole span) counts as none.
    const bool oldIsWhole = oldValue.isDouble() && oldValue.toDouble() == std::floor(oldValue.toDouble());
    const int old = oldIsWhole ? oldValue.toInt() : !lengths.isEmpty() ? lengths.first() : 60;
    // `first` is taken as given, without a check against the list. Without it, lengths 60 and 30
    // with an old default of 45 are sorted to 30, 60; 45 is no longer among them, so 30 becomes
    // the default.
    int chosen = 60;
    if (first)
        chosen = *first;
    else if (lengths.contains(old))
        chosen = old;
    else if (!lengths.isEmpty())
        chosen = lengths.first();
    QJsonArray array;
    for (int minutes : std::as_const(lengths))
        array.append(minutes);
    lengthsAuto.insert(u"lengths"_s, array);
    lengthsAuto.insert(u"defaultLength"_s, chosen);
    lengthsAuto.insert(
        u"allowPreference"_s, lengthsAuto.value(u"allowPreference"_s) == QJsonValue(true) && lengths.size() > 1);
    page.insert(u"auto"_s, lengthsAuto);
}

void saveHide(QJsonObject& page, const QString& key, const std::optional<QJsonValue>& value)
{
    const QJsonValue held = page.value(u"hide"_s);
    // A new object starts switched off, so setting a time or a weekday on a page without "hide"
    // does not start hiding slots.
    QJsonObject hide = held.isObject() ? held.toObject() : QJsonObject { { u"on"_s, false } };
    if (value)
        hide.insert(key, *value);
    else
        hide.remove(key);
    page.insert(u"hide"_s, hide);
}

QList<qint64> toggledDay(QList<qint64> days, int day)
{
    if (days.contains(day)) {
        days.removeAll(day);
    } else {
        // Tapping 3 with 1 and 5 hidden gives 1, 3, 5.
        days.append(day);
        std::sort(days.begin(), days.end());
    }
    return days;
}

void changeKind(QJsonObject& page, const QString& kind, const std::optional<QString>& firstResource)
{
    const QJsonObject current = objectAt(page, u"bookTo"_s);
    // Built afresh instead of edited, so whatever is not copied below is dropped: going from
    // custom to video leaves only the kind.
    QJsonObject next { { u"kind"_s, kind } };
    if (kind != u"video"_s && kind != u"resource"_s && current.contains(u"details"_s))
        next.insert(u"details"_s, current.value(u"details"_s));
    if (kind == u"custom"_s && current.contains(u"name"_s))
        next.insert(u"name"_s, current.value(u"name"_s));
    if (kind == u"resource"_s) {
        // The id the page already holds goes before the first resource; with neither, the target
        // is written without an id.
        if (current.contains(u"resourceId"_s))
            next.insert(u"resourceId"_s, current.value(u"resourceId"_s));
        else if (firstResource)
            next.insert(u"resourceId"_s, *firstResource);
    }
    page.insert(u"bookTo"_s, next);
}

void saveBookTo(QJsonObject& page, const QString& key, const QString& value)
{
    const QJsonValue held = page.value(u"bookTo"_s);
    // The starting kind matches the one worked shows for a page without a target.
    QJsonObject bookTo = held.isObject() ? held.toObject() : QJsonObject { { u"kind"_s, u"custom"_s } };
    if (value.isEmpty())
        bookTo.remove(key);
    else
        bookTo.insert(key, value);
    page.insert(u"bookTo"_s, bookTo);
}

QString normalisedSlug(const QString& text)
{
    static const QRegularExpression outside(u"[^a-z0-9-]+"_s);
    // Lowering comes first because the pattern accepts only lower-case letters. "My Call (30
    // min)!" becomes "my-call-30-min-" and, trimmed, "my-call-30-min". Typed dashes are not part
    // of a run, so "a - b" gives "a---b". Text of symbols alone ends up empty, which the caller
    // has to check.
    QString slug = text.toLower();
    slug.replace(outside, u"-"_s);
    qsizetype begin = 0;
    qsizetype end = slug.size();
    while (begin < end && slug[begin] == u'-')
        ++begin;
    while (end > begin && slug[end - 1] == u'-')
        --end;
    return slug.mid(begin, end - begin);
}

double quarterHours(double hours)
{
    // std::round takes halves away from zero.
    return std::round(hours * 4) / 4;
}

QList<int> offeredLengths(const QList<int>& current)
{
    // Current lengths outside the fixed list are added, so a page set to 50 minutes still finds
    // its own length on offer, between 45 and 60.
    QList<int> offered = fixedLengths();
    for (int minutes : current)
        if (!offered.contains(minutes))
            offered.append(minutes);
    std::sort(offered.begin(), offered.end());
    return offered;
}

QList<UpToCall> upToCalls(const QString& key, const QJsonValue& value, const Shown& shown)
{
    if (key == u"advanceBy"_s) {
        // The days override may stay, since worked lets weeks win.
        if (value == QJsonValue(u"weeks"_s))
            return { { u"maxAdvanceWeeks"_s, QJsonValue(shown.weeksAhead) } };
        // The weeks override has to go, or worked would go on choosing weeks over the days written
        // beside it.
        return { { u"maxAdvanceWeeks"_s, std::nullopt }, { u"maxAdvanceDays"_s, QJsonValue(shown.daysAhead) } };
    }
    if (key == u"maxAdvanceWeeks"_s)
        return { { u"maxAdvanceWeeks"_s, value } };
    return { { u"maxAdvanceWeeks"_s, std::nullopt }, { u"maxAdvanceDays"_s, value } };
}

} // namespace pageedits
