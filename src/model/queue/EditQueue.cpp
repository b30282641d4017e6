// EditQueue: the edits on their way to the server and their bookkeeping.
#include "model/queue/EditQueue.h"

#include <utility>

EditQueue::EditQueue(std::function<void()> listsChanged, std::function<void()> stuckChanged)
    : m_listsChanged(std::move(listsChanged))
    , m_stuckChanged(std::move(stuckChanged))
{
}

void EditQueue::setQueuedEdits(const QList<QueuedEdit>& edits)
{
    m_queuedEdits = edits;
    listsChanged();
}

void EditQueue::setSendingEdits(const QList<QueuedEdit>& edits)
{
    m_sendingEdits = edits;
    listsChanged();
}

// The stuck callback runs at once even inside changeLists, which holds back only the lists
// callback.
void EditQueue::setStuckEdits(const QList<QueuedEdit>& edits)
{
    m_stuckEdits = edits;
    listsChanged();
    stuckChanged();
}

void EditQueue::listsChanged()
{
    // While a changeLists is open, any number of list changes leave just this one flag, so the
    // callback never sees a half-made change.
    if (m_listsHeld > 0) {
        m_listsChangedHeld = true;
        return;
    }
    if (m_listsChanged)
        m_listsChanged();
}

// Runs `change` and tells of the lists at most once, after it. Calls may nest: the count goes 1,
// 2, 1, 0 and only the return to 0 tells. The destructor does this, so the hold is also released
// when `change` throws.
void EditQueue::changeLists(const std::function<void()>& change)
{
    struct Held {
        EditQueue& queue;
        explicit Held(EditQueue& q)
            : queue(q)
        {
            ++queue.m_listsHeld;
        }
        ~Held()
        {
            // The flag is cleared before the callback runs, so a list change made from within the
            // callback is told anew.
            if (--queue.m_listsHeld == 0 && std::exchange(queue.m_listsChangedHeld, false))
                queue.listsChanged();
        }
    } held(*this);
    change();
}

void EditQueue::stuckChanged()
{
    if (m_stuckChanged)
        m_stuckChanged();
}

void EditQueue::addChange(const QueuedEdit& edit)
{
    QList<QueuedEdit> queued = m_queuedEdits;
    // Only the last edit is considered: an earlier edit of the same event
    // never merges, so the order of edits between them is kept.
    if (!queued.isEmpty()) {
        QueuedEdit& last = queued.last();
        // A merge needs the same event and the same repeat scope, and neither edit may stand
        // alone. A queued title change followed by a new start then becomes one edit carrying
        // both.
        if (last.ref == edit.ref && last.scope == edit.scope && !last.standsAlone() && !edit.standsAlone()) {
            if (edit.title)
                last.title = edit.title;
            if (edit.start)
                last.start = edit.start;
            if (edit.end)
                last.end = edit.end;
            // Properties merge key by key: the newer value wins, and keys only the earlier edit
            // set stay.
            for (auto it = edit.props.constBegin(); it != edit.props.constEnd(); ++it)
                last.props.insert(it.key(), it.value());
            // Once either edit asks to notify, the merged one does too.
            last.notify = last.notify || edit.notify;
            setQueuedEdits(queued);
            return;
        }
    }
    queued.append(edit);
    setQueuedEdits(queued);
}

// A deletion makes the waiting changes of the same ref pointless, so they are dropped; edits that
// stand alone stay. Edits already sending or stuck are not touched.
void EditQueue::addDeletion(const EventRef& ref, std::optional<RepeatScope> scope)
{
    QList<QueuedEdit> kept;
    kept.reserve(m_queuedEdits.size());
    for (const QueuedEdit& edit : std::as_const(m_queuedEdits))
        if (!(edit.ref == ref) || edit.standsAlone())
            kept.append(edit);
    changeLists([&] {
        setQueuedEdits(kept);
        setQueuedEdits(m_queuedEdits + QList<QueuedEdit> { QueuedEdit::deletion(ref, scope) });
    });
}

bool EditQueue::waitingFor(const EventRef& ref) const
{
    // Matches by event id alone, looser than the whole-ref comparison used when merging. Stuck
    // edits do not count as waiting.
    const auto sameEvent = [&](const QueuedEdit& edit) { return edit.ref.eventId == ref.eventId; };
    if (std::any_of(m_queuedEdits.cbegin(), m_queuedEdits.cend(), sameEvent)
        || std::any_of(m_sendingEdits.cbegin(), m_sendingEdits.cend(), sameEvent))
        return true;
    return m_pendingRepeat && m_pendingRepeat->covers(ref);
}

void EditQueue::retryStuck()
{
    if (m_stuckEdits.isEmpty())
        return;
    changeLists([this] {
        // Stuck edits go ahead of the queued ones, and are copied over before their own list is
        // emptied.
        setQueuedEdits(m_stuckEdits + m_queuedEdits);
        setStuckEdits({});
    });
}

void EditQueue::setEditFlush(const std::optional<ModelTask>& task, bool retry)
{
    replaceTask(m_editFlush, task);
    // Without a task the retry is never armed, whatever `retry` says.
    m_retryArmed = task && retry;
}

std::optional<QFuture<void>> EditQueue::sendUnderWay() const
{
    if (!m_sendTurn)
        return std::nullopt;
    return m_sendTurn->future();
}

// The caller must hand the returned turn back to endSend, which finishes the future that
// sendUnderWay gives out.
std::shared_ptr<QPromise<void>> EditQueue::beginSend()
{
    auto turn = std::make_shared<QPromise<void>>();
    turn->start();
    m_sendTurn = turn;
    return turn;
}

void EditQueue::endSend(const std::shared_ptr<QPromise<void>>& turn)
{
    // After a reset or a newer beginSend the stored turn is another one or none; it is left alone,
    // while the old turn still finishes for those waiting on it.
    if (m_sendTurn == turn)
        m_sendTurn.reset();
    turn->finish();
}

// An empty `event` stands for a deletion. A later call for the same id replaces the earlier entry
// and its deadline.
void EditQueue::settle(const QString& eventId, const std::optional<CalendarEvent>& event, const QDateTime& until)
{
    m_settling.insert(eventId, SettlingEvent { event, until });
}

void EditQueue::settleAgainst(const QList<CalendarEvent>& events, const QDateTime& now)
{
    if (m_settling.isEmpty())
        return;
    QHash<QString, const CalendarEvent*> server;
    server.reserve(events.size());
    // With duplicate ids the first copy counts. The pointers refer into `events`, so the table
    // must not outlive this call.
    for (const CalendarEvent& event : events)
        if (event.eventId && !server.contains(*event.eventId))
            server.insert(*event.eventId, &event);
    for (auto it = m_settling.begin(); it != m_settling.end();) {
        const SettlingEvent& entry = it.value();
        const CalendarEvent* copy = server.value(it.key());
        // The deadline ends an entry whatever the server lists: with `until` at 10:00:30 it is
        // dropped from 10:00:30 on. Before that, a changed event missing from the list is kept.
        bool keep = entry.until > now;
        if (keep && !entry.event) {
            keep = copy != nullptr; // a deletion has settled once the server no longer lists the event
        } else if (keep && copy) {
            const CalendarEvent& mine = *entry.event;
            // Only these four fields decide whether the server has caught up; a difference
            // elsewhere does not hold the entry.
            keep = copy->title != mine.title || copy->start != mine.start || copy->end != mine.end
                || copy->calendarId != mine.calendarId;
        }
        it = keep ? std::next(it) : m_settling.erase(it);
    }
}

void EditQueue::pruneMade(const QDateTime& now)
{
    for (auto it = m_madeShown.begin(); it != m_madeShown.end();)
        it = it.value() > now ? std::next(it) : m_madeShown.erase(it);
}

std::optional<PendingRepeat> EditQueue::takePendingRepeat()
{
    std::optional<PendingRepeat> change = std::exchange(m_pendingRepeat, std::nullopt);
    if (change)
        cancelTask(m_pendingTask);
    return change;
}

void EditQueue::reset()
{
    m_pendingRepeat.reset();
    cancelTask(m_pendingTask);
    // Marked unread first, so emptying the lists leaves the old server's
    // outbox file alone: it is read back when that server is used again.
    m_outboxRestored = false;
    m_outboxHome.reset();
    setQueuedEdits({});
    setSendingEdits({});
    setStuckEdits({});
    cancelTask(m_editFlush);
    m_retryArmed = false;
    // A send to the old server finishes on its own; the new server's sends
    // do not wait for it.
    m_sendTurn.reset();
    m_settling.clear();
    m_madeShown.clear();
}
