#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>

/// Names one server event everywhere: its calendar and its id in that calendar.
struct EventRef {
    QString calendarId;
    QString eventId;

    friend bool operator==(const EventRef&, const EventRef&) = default;
};

inline size_t qHash(const EventRef& ref, size_t seed = 0) noexcept
{
    return qHashMulti(seed, ref.calendarId, ref.eventId);
}

template <> struct std::hash<EventRef> {
    size_t operator()(const EventRef& ref) const noexcept { return qHash(ref); }
};
