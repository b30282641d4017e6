// CalendarModel: changing an event's repeat rule, held as one pending change.
#include "model/CalendarModel.h"

#include "model/ServerScope.h"

// True means the change is held as pending. False means the question was dismissed, the scope
// ended or the event is no longer loaded.
QCoro::Task<bool> CalendarModel::setRepeat(EventRef ref, std::optional<RepeatRule> rule, QStringList kept)
{
    const ServerScope begun = scope();
    // A held change that covers the event takes the new rule and kept list only; its scope and
    // anchor stay, and no question is asked again.
    if (const std::optional<PendingRepeat>& held = m_editQueue.pendingRepeat(); held && held->covers(ref)) {
        PendingRepeat changed = *held;
        changed.rule = rule;
        changed.kept = kept;
        m_editQueue.setPendingRepeat(changed);
        layOutPending();
        holdPending();
        co_return true;
    }
    sendPending();

    std::optional<RepeatScope> scope;
    if (isRepeating(ref)) {
        scope = co_await chooseScope(false, true);
        if (begun.ended() || !scope)
            co_return false;
    }
    // Looked up after the question, as the event may have gone meanwhile.
    const std::optional<CalendarEvent> loaded = event(ref);
    if (!loaded)
        co_return false;
    const std::optional<QString> series = loaded->recurringEventId;
    QDateTime anchor = loaded->start;
    // The anchor is the earliest loaded occurrence: with the 3rd, 10th and 17th loaded, changing
    // the 10th anchors at the 3rd, but with Following at the 10th.
    if (scope != RepeatScope::Following) {
        for (const CalendarEvent& other : m_events) {
            if (other.calendarId != ref.calendarId)
                continue;
            const bool occurrence = series ? other.recurringEventId == series : other.eventId == ref.eventId;
            if (occurrence && other.start < anchor)
                anchor = other.start;
        }
    }
    // A change another call made while the question was open goes first,
    // rather than being replaced unsent.
    sendPending();
    m_editQueue.setPendingRepeat(PendingRepeat { ref, scope, rule, kept, *loaded, *loaded, series, anchor, {} });
    layOutPending();
    holdPending();
    co_return true;
}
