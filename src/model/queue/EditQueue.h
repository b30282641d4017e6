#pragma once

#include "model/core/ModelTask.h"
#include "model/queue/PendingRepeat.h"
#include "model/queue/QueuedEdit.h"
#include "model/queue/SettlingEvent.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/RepeatScope.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

/// The edits on their way to the server: the queue and its outbox lists, the
/// edit wait, the settling copies of accepted edits, the placeholders of new
/// events and the held change of a repeating event. The model owns one as
/// its section `EditQueueSection`, which adds the edit commands. Views see
/// only the stuck list, `stuckEdits`, tracked as `StuckEdits`.
class EditQueue {
public:
    /// `listsChanged` runs after every change of one of the three outbox lists
    /// (the section saves the outbox there); `stuckChanged` after every change
    /// of the stuck list (the section tells views).
    explicit EditQueue(std::function<void()> listsChanged = {}, std::function<void()> stuckChanged = {});

    /// Edits waiting to be sent, oldest first.
    const QList<QueuedEdit>& queuedEdits() const { return m_queuedEdits; }
    void setQueuedEdits(const QList<QueuedEdit>& edits);
    /// Edits handed to the server and not yet answered.
    const QList<QueuedEdit>& sendingEdits() const { return m_sendingEdits; }
    void setSendingEdits(const QList<QueuedEdit>& edits);
    /// Edits the server refused, set aside.
    const QList<QueuedEdit>& stuckEdits() const { return m_stuckEdits; }
    void setStuckEdits(const QList<QueuedEdit>& edits);
    /// The queued edits followed by those being sent: what the layering lays over.
    QList<QueuedEdit> inFlight() const { return m_queuedEdits + m_sendingEdits; }
    /// Runs `change`, which may set several of the three lists: `listsChanged`
    /// runs once, after it, so that the outbox is never written with the lists
    /// half changed (an edit moving between them missing from both).
    void changeLists(const std::function<void()>& change);

    /// Merges a plain change into the last queued edit when both are of the
    /// same event with the same scope and neither stands alone; else appends it.
    void addChange(const QueuedEdit& edit);
    /// Drops the queued plain changes of `ref` (edits that stand alone stay),
    /// then appends a deletion: one change of the lists.
    void addDeletion(const EventRef& ref, std::optional<RepeatScope> scope);
    /// Whether an edit of the event is queued or being sent (by event id alone),
    /// or the held repeat change covers it. Stuck edits do not count.
    bool waitingFor(const EventRef& ref) const;
    /// Puts the stuck edits back at the front of the queue.
    void retryStuck();

    /// Whether the outbox of this connection has been read back.
    bool outboxRestored() const { return m_outboxRestored; }
    void setOutboxRestored(bool restored) { m_outboxRestored = restored; }
    /// The outbox file the lists were read from in this connection, and the
    /// only one they are written to (or removed from, when empty); none until
    /// it has been read. The origin goes into the file as its "server".
    struct OutboxHome {
        QString path;
        QString server;
        bool operator==(const OutboxHome&) const = default;
    };
    const std::optional<OutboxHome>& outboxHome() const { return m_outboxHome; }
    void setOutboxHome(const std::optional<OutboxHome>& home) { m_outboxHome = home; }
    /// The queue's one pending wait (the edit wait or the retry wait); a
    /// replaced one is cancelled.
    const std::optional<ModelTask>& editFlush() const { return m_editFlush; }
    void setEditFlush(const std::optional<ModelTask>& task, bool retry = false);
    /// Whether the pending wait is the retry wait after a passing failure.
    bool retryArmed() const { return m_editFlush && m_retryArmed; }

    /// The send under way, which a later send waits for so that edits of one
    /// event reach the server in queue order.
    std::optional<QFuture<void>> sendUnderWay() const;
    /// Marks a send as under way; the caller finishes the promise when done.
    std::shared_ptr<QPromise<void>> beginSend();
    /// Ends the send of `turn`, waking the sends that wait for it.
    void endSend(const std::shared_ptr<QPromise<void>>& turn);

    /// Local copies of accepted edits by server event id, shown until the server agrees.
    const QHash<QString, SettlingEvent>& settling() const { return m_settling; }
    void setSettling(const QHash<QString, SettlingEvent>& settling) { m_settling = settling; }
    /// Keeps `event` (none for a deletion) under `eventId` until `until`.
    void settle(const QString& eventId, const std::optional<CalendarEvent>& event, const QDateTime& until);
    /// Drops the settling copies that the server's `events` agree with, the
    /// settled deletions it no longer lists, and those whose time is up.
    void settleAgainst(const QList<CalendarEvent>& events, const QDateTime& now);

    /// Placeholders of new events by local id, with the instant they are shown until.
    const QHash<QUuid, QDateTime>& madeShown() const { return m_madeShown; }
    void setMadeShown(const QHash<QUuid, QDateTime>& made) { m_madeShown = made; }
    void holdMade(const QUuid& id, const QDateTime& until) { m_madeShown.insert(id, until); }
    void dropMade(const QUuid& id) { m_madeShown.remove(id); }
    /// Drops the placeholders whose instant is not later than `now`.
    void pruneMade(const QDateTime& now);

    /// The held change of a repeating event; at most one.
    const std::optional<PendingRepeat>& pendingRepeat() const { return m_pendingRepeat; }
    void setPendingRepeat(const std::optional<PendingRepeat>& change) { m_pendingRepeat = change; }
    /// Takes the held change out, cancelling its hold; none when nothing is held.
    std::optional<PendingRepeat> takePendingRepeat();
    /// The hold of the pending change; a replaced one is cancelled.
    const std::optional<ModelTask>& pendingTask() const { return m_pendingTask; }
    void setPendingTask(const std::optional<ModelTask>& task) { replaceTask(m_pendingTask, task); }

    /// Empties the queue for a new connection. The held repeat change and its
    /// hold go (the model sends the change to its own server first); the
    /// outbox is marked unread, and its file let go, before the three lists
    /// are emptied, so the old server's outbox file is left for its next
    /// connection; the edit wait is cancelled; a send under way is no longer
    /// waited for; settling copies and placeholders go.
    void reset();

private:
    void listsChanged();
    void stuckChanged();

    std::function<void()> m_listsChanged;
    std::function<void()> m_stuckChanged;
    /// `changeLists` calls under way, and whether a list changed in them.
    int m_listsHeld = 0;
    bool m_listsChangedHeld = false;
    QList<QueuedEdit> m_queuedEdits;
    QList<QueuedEdit> m_sendingEdits;
    QList<QueuedEdit> m_stuckEdits;
    bool m_outboxRestored = false;
    std::optional<OutboxHome> m_outboxHome;
    std::optional<ModelTask> m_editFlush;
    bool m_retryArmed = false;
    std::shared_ptr<QPromise<void>> m_sendTurn;
    QHash<QString, SettlingEvent> m_settling;
    QHash<QUuid, QDateTime> m_madeShown;
    std::optional<PendingRepeat> m_pendingRepeat;
    std::optional<ModelTask> m_pendingTask;
};
