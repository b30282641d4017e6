#pragma once

// An index of the loaded events by event id: the position of the first event
// with each id, and for each position the next one with the same id (-1 after
// the last). One hash node per distinct id and no list per id keep making it
// cheap, since it is made again after every change of the events.

#include "records/CalendarEvent.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

struct EventIdIndex {
    QHash<QString, qsizetype> first;
    std::vector<qsizetype> next;

    static EventIdIndex of(const QList<CalendarEvent>& events)
    {
        EventIdIndex index;
        index.first.reserve(events.size());
        index.next.assign(std::size_t(events.size()), -1);
        // From the end, so each id's chain runs in list order.
        for (qsizetype i = events.size() - 1; i >= 0; --i) {
            const std::optional<QString>& id = events.at(i).eventId;
            if (!id)
                continue;
            const auto head = index.first.find(*id);
            if (head == index.first.end()) {
                index.first.insert(*id, i);
            } else {
                index.next[std::size_t(i)] = *head;
                *head = i;
            }
        }
        return index;
    }

    /// The first event in list order with the id whose calendar passes `accept`.
    template <typename Accept>
    const CalendarEvent* find(const QList<CalendarEvent>& events, const QString& eventId, Accept accept) const
    {
        const auto found = first.constFind(eventId);
        for (qsizetype at = found == first.cend() ? -1 : *found; at >= 0; at = next[std::size_t(at)])
            if (accept(events.at(at)))
                return &events.at(at);
        return nullptr;
    }
};

/// The first loaded event with the ref's calendar and event id.
inline const CalendarEvent* indexedEvent(
    const EventIdIndex& index, const QList<CalendarEvent>& events, const EventRef& ref)
{
    return index.find(
        events, ref.eventId, [&](const CalendarEvent& event) { return event.calendarId == ref.calendarId; });
}
