// QueuedEdit: one edit on its way to the server, and its outbox entry.
#include "model/queue/QueuedEdit.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A missing member arrives here as an undefined value, which is not a double, so absent and
// wrongly typed times both end as none.
std::optional<QDateTime> instantFrom(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble();
    // Beyond what a date can hold, the value is as good as missing.
    constexpr double limit = 1e14;
    // Tested before the rounding below, because llround has no defined result for a value that
    // does not fit. At the limit, 1e14 seconds become 1e17 milliseconds, still well inside qint64.
    if (!std::isfinite(seconds) || std::abs(seconds) > limit)
        return std::nullopt;
    // Rounded, not cut off: a fraction such as .123 is seldom exact in a double, and a product
    // just under a whole millisecond would otherwise lose one.
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)), Qt::UTC);
    if (!instant.isValid())
        return std::nullopt;
    return instant;
}

double secondsOf(const QDateTime& instant)
{
    return double(instant.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

QueuedEdit QueuedEdit::deletion(const EventRef& ref, std::optional<RepeatScope> scope)
{
    QueuedEdit edit;
    edit.ref = ref;
    edit.scope = scope;
    edit.remove = true;
    return edit;
}

// The props tests look for the key alone, so "allDay" set to false counts as a switch too. A
// recurrence that is set but empty also counts.
bool QueuedEdit::standsAlone() const
{
    return remove || recurrence || props.contains(u"allDay"_s) || props.contains(u"timed"_s)
        || props.contains(u"calendarTo"_s);
}

QJsonObject QueuedEdit::stored() const
{
    // These five members are written even when empty or false. The optional ones below are left
    // out when unset, so that fromStored gives them back as none and not as an empty title or a
    // time of zero.
    QJsonObject entry { { u"calendarId"_s, ref.calendarId }, { u"eventId"_s, ref.eventId }, { u"props"_s, props },
        { u"notify"_s, notify }, { u"delete"_s, remove } };
    if (title)
        entry.insert(u"title"_s, *title);
    if (start)
        entry.insert(u"start"_s, secondsOf(*start));
    if (end)
        entry.insert(u"end"_s, secondsOf(*end));
    if (recurrence)
        entry.insert(u"recurrence"_s, QJsonArray::fromStringList(*recurrence));
    if (scope)
        entry.insert(u"scope"_s, toString(*scope));
    return entry;
}

std::optional<QueuedEdit> QueuedEdit::fromStored(const QJsonObject& entry)
{
    const QJsonValue calendarId = entry.value(u"calendarId"_s);
    const QJsonValue eventId = entry.value(u"eventId"_s);
    if (!calendarId.isString() || !eventId.isString())
        return std::nullopt;
    QueuedEdit edit;
    edit.ref = EventRef { calendarId.toString(), eventId.toString() };
    if (const QJsonValue title = entry.value(u"title"_s); title.isString())
        edit.title = title.toString();
    edit.start = instantFrom(entry.value(u"start"_s));
    edit.end = instantFrom(entry.value(u"end"_s));
    // One line that is not text drops the whole recurrence, since a partial list would be sent as
    // the event's full set of lines. An empty array passes and gives a list that is set but empty,
    // which differs from none.
    if (const QJsonValue lines = entry.value(u"recurrence"_s); lines.isArray()) {
        QStringList recurrence;
        bool allText = true;
        for (const QJsonValue& line : lines.toArray()) {
            allText = allText && line.isString();
            recurrence.append(line.toString());
        }
        if (allText)
            edit.recurrence = recurrence;
    }
    if (const QJsonValue props = entry.value(u"props"_s); props.isObject())
        edit.props = props.toObject();
    if (const QJsonValue scope = entry.value(u"scope"_s); scope.isString())
        edit.scope = repeatScopeFromString(scope.toString());
    edit.notify = entry.value(u"notify"_s).toBool(false);
    edit.remove = entry.value(u"delete"_s).toBool(false);
    return edit;
}
