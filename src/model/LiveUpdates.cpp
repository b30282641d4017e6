// LiveUpdates: the live stream and the change feed the model keeps.
#include "model/LiveUpdates.h"

// With forget false the stopped stream stays owned, so live() still returns it; with forget true
// live() returns null afterwards.
void LiveUpdates::stopLive(bool forget)
{
    if (m_live)
        m_live->stop(forget);
    if (forget)
        m_live.reset();
    m_liveConnected = false;
}

void LiveUpdates::reset()
{
    cancelTask(m_feedTask);
    m_feedCursor.reset();
    m_feedOffUntil.reset();
    stopLive(true);
    m_liveTopics.clear();
    cancelTask(m_liveWork);
}

bool LiveUpdates::feedTurnSkipped(const QDateTime& now) const
{
    // A pass begun at 12:00:00 makes turns before 12:05:00 skip; a dropped stream, or no pass yet,
    // lets the turn run.
    return m_liveConnected && m_feedSyncedAt && now < m_feedSyncedAt->addSecs(feedQuiet.count());
}

bool LiveUpdates::feedOff(const QDateTime& now) const
{
    return m_feedOffUntil && *m_feedOffUntil > now;
}

void LiveUpdates::switchFeedOff(const QDateTime& now)
{
    m_feedOffUntil = now.addSecs(feedQuiet.count());
}

QList<CalendarEvent> LiveUpdates::splice(const QList<CalendarEvent>& events, const AdminAPI::ChangeFeed& answer)
{
    const auto keyOf
        = [](const QString& calendarId, const QString& eventId) -> QString { return calendarId + u'|' + eventId; };
    // Keys of the events to drop. With a, b and c held, b gone and a changed, c stays and the
    // answered a follows it.
    QSet<QString> leaving;
    leaving.reserve(answer.gone.size() + answer.events.size());
    for (const EventRef& ref : answer.gone)
        leaving.insert(keyOf(ref.calendarId, ref.eventId));
    // An answered event without an event id has no key, so it replaces nothing and is simply
    // appended.
    for (const CalendarEvent& event : answer.events)
        if (event.eventId)
            leaving.insert(keyOf(event.calendarId, *event.eventId));
    QList<CalendarEvent> spliced;
    spliced.reserve(events.size() + answer.events.size());
    for (const CalendarEvent& event : events)
        if (!event.eventId || !leaving.contains(keyOf(event.calendarId, *event.eventId)))
            spliced.append(event);
    spliced.append(answer.events);
    return spliced;
}
