// UndoHistory: the undo and redo stacks and their bookkeeping.
#include "model/undo/UndoHistory.h"

#include <utility>

UndoHistory::UndoHistory(std::function<void()> versionChanged)
    : m_versionChanged(std::move(versionChanged))
{
}

void UndoHistory::setUndoStack(const QList<UndoStep>& steps)
{
    m_undoStack = steps;
    bumpVersion();
}

void UndoHistory::setRedoStack(const QList<UndoStep>& steps)
{
    m_redoStack = steps;
    bumpVersion();
}

void UndoHistory::bumpVersion()
{
    // Steps have no equality, so every assignment counts, also one that
    // leaves a stack as it was: views re-read the stacks when this moves.
    ++m_version;
    if (m_versionChanged)
        m_versionChanged();
}

void UndoHistory::record(const UndoStep& step, const std::optional<QString>& merging, const QDateTime& now)
{
    if (m_replaying)
        return;
    if (m_gathering) {
        m_gathering->append(step);
        return;
    }
    // The step already on the stack began the run of same-key records; its
    // reverse restores the state from before the whole run.
    const bool merges = merging && m_lastRecord && m_lastRecord->key == *merging
        && m_lastRecord->at.msecsTo(now) < mergeWindow.count() && !m_undoStack.isEmpty();
    if (!merges) {
        QList<UndoStep> steps = m_undoStack;
        steps.append(step);
        if (steps.size() > cap)
            steps.remove(0, steps.size() - cap);
        setUndoStack(steps);
    }
    setRedoStack({});
    if (merging)
        m_lastRecord = LastRecord { *merging, now };
    else
        m_lastRecord.reset();
}

std::optional<UndoStep> UndoHistory::takeUndo()
{
    if (m_undoStack.isEmpty())
        return std::nullopt;
    QList<UndoStep> steps = m_undoStack;
    const UndoStep step = steps.takeLast();
    setUndoStack(steps);
    return step;
}

std::optional<UndoStep> UndoHistory::takeRedo()
{
    if (m_redoStack.isEmpty())
        return std::nullopt;
    QList<UndoStep> steps = m_redoStack;
    const UndoStep step = steps.takeLast();
    setRedoStack(steps);
    return step;
}

void UndoHistory::pushRedo(const UndoStep& step)
{
    setRedoStack(m_redoStack + QList<UndoStep> { step });
}

void UndoHistory::pushUndo(const UndoStep& step)
{
    setUndoStack(m_undoStack + QList<UndoStep> { step });
}

void UndoHistory::reset()
{
    // Undo steps name the old server's events; run against another server
    // they would change the wrong data. Steps gathered for the old server go
    // too, and work begun before this sees the epoch move.
    ++m_epoch;
    // A replay under way belongs to the old server too: it ends with that
    // server's scope and never comes back to say it is done.
    m_replaying = false;
    m_gathering.reset();
    m_lastRecord.reset();
    m_refAlias.clear();
    setUndoStack({});
    setRedoStack({});
}
