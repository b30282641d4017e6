// GridEditsSection: changing an event's repeat rule, held as one pending change.
#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/queue/EditQueueSection.h"

#include "model/core/ServerScope.h"

// An event the held change already covers has that change rewritten without a second scope
// question. False means the question was cancelled, the scope ended meanwhile, or the event is not
// loaded.
QCoro::Task<bool> GridEditsSection::setRepeat(EventRef ref, std::optional<RepeatRule> rule, QStringList kept)
{
    const ServerScope begun = core().scope();
    if (const std::optional<PendingRepeat>& held = m_editQueue.pendingRepeat(); held && held->covers(ref)) {
        // Only the rule and the kept list are replaced, so the scope chosen earlier, the loaded
        // event and the anchor stay as first held.
        PendingRepeat changed = *held;
        changed.rule = rule;
        changed.kept = kept;
        m_editQueue.setPendingRepeat(changed);
        m_editQueue.layOutPending();
        m_editQueue.holdPending();
        co_return true;
    }
    m_editQueue.sendPending();

    std::optional<RepeatScope> scope;
    if (isRepeating(ref)) {
        // A rule cannot apply to one occurrence, so "This event" is not offered.
        QCoro::Task<std::optional<RepeatScope>> choosing = chooseScope(false, true);
        scope = co_await std::move(choosing);
        if (begun.ended() || !scope)
            co_return false;
    }
    const std::optional<CalendarEvent> loaded = core().event(ref);
    if (!loaded)
        co_return false;
    const std::optional<QString> series = loaded->recurringEventId;
    QDateTime anchor = loaded->start;
    // An event that does not repeat has no scope and passes here too. With occurrences loaded on
    // the 3rd, 10th and 17th and the 10th picked, the anchor is the 3rd, but for Following it
    // stays the 10th.
    if (scope != RepeatScope::Following) {
        const QList<CalendarEvent> events = core().events();
        for (const CalendarEvent& other : events) {
            if (other.calendarId != ref.calendarId)
                continue;
            const bool occurrence = series ? other.recurringEventId == series : other.eventId == ref.eventId;
            if (occurrence && other.start < anchor)
                anchor = other.start;
        }
    }
    // A change another call made while the question was open goes first,
    // rather than being replaced unsent.
    m_editQueue.sendPending();
    m_editQueue.setPendingRepeat(PendingRepeat { ref, scope, rule, kept, *loaded, *loaded, series, anchor, {} });
    m_editQueue.layOutPending();
    m_editQueue.holdPending();
    co_return true;
}
