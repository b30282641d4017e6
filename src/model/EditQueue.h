#pragma once

#include "model/LaterTypes.h"
#include "model/ModelTask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

/// The edits on their way to the server: the queue and its outbox lists, the
/// edit wait, the settling copies of accepted edits, the placeholders of new
/// events and the held change of a repeating event. The model owns one; its
/// edit commands work on it. Nothing here is observed by views.
class EditQueue {
public:
    /// `listsChanged` runs after every assignment of one of the three outbox
    /// lists (the model saves the outbox there).
    explicit EditQueue(std::function<void()> listsChanged = {});

    /// Edits waiting to be sent, oldest first.
    const QList<QueuedEdit>& queuedEdits() const { return m_queuedEdits; }
    void setQueuedEdits(const QList<QueuedEdit>& edits);
    /// Edits handed to the server and not yet answered.
    const QList<QueuedEdit>& sendingEdits() const { return m_sendingEdits; }
    void setSendingEdits(const QList<QueuedEdit>& edits);
    /// Edits the server refused, set aside.
    const QList<QueuedEdit>& stuckEdits() const { return m_stuckEdits; }
    void setStuckEdits(const QList<QueuedEdit>& edits);
    /// Whether the outbox of this connection has been read back.
    bool outboxRestored() const { return m_outboxRestored; }
    void setOutboxRestored(bool restored) { m_outboxRestored = restored; }
    /// The queue's one pending wait (the edit wait or the retry wait); a
    /// replaced one is cancelled.
    const std::optional<ModelTask>& editFlush() const { return m_editFlush; }
    void setEditFlush(const std::optional<ModelTask>& task) { replaceTask(m_editFlush, task); }

    /// Local copies of accepted edits by server event id, shown until the server agrees.
    const QHash<QString, SettlingEvent>& settling() const { return m_settling; }
    void setSettling(const QHash<QString, SettlingEvent>& settling) { m_settling = settling; }
    /// Placeholders of new events by local id, with the instant they are shown until.
    const QHash<QUuid, QDateTime>& madeShown() const { return m_madeShown; }
    void setMadeShown(const QHash<QUuid, QDateTime>& made) { m_madeShown = made; }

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
    /// outbox is marked unread before the three lists are emptied, in order,
    /// so the old server's outbox file is left for its next connection; the
    /// edit wait is cancelled; settling copies and placeholders go.
    void reset();

private:
    void listsChanged();

    std::function<void()> m_listsChanged;
    QList<QueuedEdit> m_queuedEdits;
    QList<QueuedEdit> m_sendingEdits;
    QList<QueuedEdit> m_stuckEdits;
    bool m_outboxRestored = false;
    std::optional<ModelTask> m_editFlush;
    QHash<QString, SettlingEvent> m_settling;
    QHash<QUuid, QDateTime> m_madeShown;
    std::optional<PendingRepeat> m_pendingRepeat;
    std::optional<ModelTask> m_pendingTask;
};
