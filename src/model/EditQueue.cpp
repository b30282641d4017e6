// EditQueue: the edits on their way to the server and their bookkeeping.
#include "model/EditQueue.h"

#include <utility>

EditQueue::EditQueue(std::function<void()> listsChanged)
    : m_listsChanged(std::move(listsChanged))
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

void EditQueue::setStuckEdits(const QList<QueuedEdit>& edits)
{
    m_stuckEdits = edits;
    listsChanged();
}

void EditQueue::listsChanged()
{
    if (m_listsChanged)
        m_listsChanged();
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
    setQueuedEdits({});
    setSendingEdits({});
    setStuckEdits({});
    cancelTask(m_editFlush);
    m_settling.clear();
    m_madeShown.clear();
}
