// UndoHistory: the undo and redo stacks and their bookkeeping.
#include "model/UndoHistory.h"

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

void UndoHistory::reset()
{
    // Undo steps name the old server's events; run against another server
    // they would change the wrong data.
    m_lastRecord.reset();
    m_refAlias.clear();
    setUndoStack({});
    setRedoStack({});
}
