#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ServerScope.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <QCoroTask>

#include <optional>

/// The details of events read outside the full load: those read ahead under
/// the pointer and those the event card and the selection read, kept in one
/// cache of the current server's, which a change of server empties (`reset`).
class EventDetailsSection final : private ModelSection {
public:
    EventDetailsSection(CalendarModel& core, ReachSection& reach);

    /// Fetches an event's detail in the background, once.
    void readAhead(const EventRef& ref);
    /// Reads an event's detail under `begun` (the scope of the card or
    /// selection that wants it) into the detail cache: the detail, none when
    /// the read failed. Throws `ScopeEnded` once the scope ended.
    QCoro::Task<std::optional<EventDetail>> readDetail(ServerScope begun, EventRef ref);
    /// Keeps a detail read; at most `detailsKept`, those of events no longer loaded go first.
    void keepDetail(const EventRef& ref, const EventDetail& detail);
    /// Forgets the details of events changed or gone on the server: they are read again.
    void forgetDetails(const QList<EventRef>& refs);
    static constexpr qsizetype detailsKept = 200;
    QHash<EventRef, EventDetail>& detailCache() { return m_detailCache; }
    QSet<EventRef>& detailAhead() { return m_detailAhead; }
    /// Forgets every detail kept and read ahead: they were the old server's.
    void reset();

private:
    ReachSection& m_reach;
    QHash<EventRef, EventDetail> m_detailCache;
    QSet<EventRef> m_detailAhead;
};
