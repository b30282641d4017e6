#pragma once

#include "model/undo/UndoStep.h"
#include "records/EventRef.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

/// The undo and redo stacks and the bookkeeping of recording and replaying
/// steps. The model owns one; its undo commands work on it. Views observe only
/// `version`, which grows with every assignment of either stack (also of a
/// stack's own value), and the model hears of it through `versionChanged`.
class UndoHistory {
public:
    /// The merging key and the time of the last record that reached the stacks.
    struct LastRecord {
        QString key;
        QDateTime at;
    };

    /// The most steps the undo stack holds; older ones are dropped.
    static constexpr int cap = 100;
    /// Records with one merging key less than this apart keep one step.
    static constexpr std::chrono::milliseconds mergeWindow { 1500 };

    /// `versionChanged` runs after every change of `version`.
    explicit UndoHistory(std::function<void()> versionChanged = {});

    /// Records the step that reverses a change just made, at `now`: dropped
    /// while replaying; gathered while steps are gathered into one; merged
    /// into the step on the stack when `merging` repeats the last record's key
    /// within `mergeWindow` (the window restarts at each merge); otherwise
    /// pushed, keeping at most `cap` steps. Either way the redo stack empties.
    void record(const UndoStep& step, const std::optional<QString>& merging, const QDateTime& now);
    /// Whether a step can be undone (redone) now: one is there and no replay runs.
    bool canUndo() const { return !m_undoStack.isEmpty() && !m_replaying; }
    bool canRedo() const { return !m_redoStack.isEmpty() && !m_replaying; }
    /// Takes the newest step off the undo (redo) stack; none when it is empty.
    std::optional<UndoStep> takeUndo();
    std::optional<UndoStep> takeRedo();
    /// Puts a replayed step's reverse on the redo (undo) stack, as it is.
    void pushRedo(const UndoStep& step);
    void pushUndo(const UndoStep& step);
    /// Grows with every `reset`: work begun before a reset compares it to
    /// know that its steps belong to a server that is no longer current.
    int epoch() const { return m_epoch; }

    /// Steps that undo the latest changes, newest last.
    const QList<UndoStep>& undoStack() const { return m_undoStack; }
    void setUndoStack(const QList<UndoStep>& steps);
    /// Steps that redo undone changes, newest last.
    const QList<UndoStep>& redoStack() const { return m_redoStack; }
    void setRedoStack(const QList<UndoStep>& steps);
    /// Grows by one with every assignment of either stack.
    int version() const { return m_version; }

    /// True while a step taken from a stack runs.
    bool replaying() const { return m_replaying; }
    void setReplaying(bool replaying) { m_replaying = replaying; }
    std::optional<LastRecord> lastRecord() const { return m_lastRecord; }
    void setLastRecord(const std::optional<LastRecord>& record) { m_lastRecord = record; }
    /// The steps recorded so far while several are gathered into one.
    const std::optional<QList<UndoStep>>& gathering() const { return m_gathering; }
    void setGathering(const std::optional<QList<UndoStep>>& steps) { m_gathering = steps; }
    /// Identity changes of events: a reference that no longer exists mapped to
    /// the reference of the event that replaced it.
    const QHash<EventRef, EventRef>& refAlias() const { return m_refAlias; }
    void setRefAlias(const QHash<EventRef, EventRef>& alias) { m_refAlias = alias; }

    /// Forgets the steps of the old server when the connection changes: both
    /// stacks are emptied (each counts as a change of `version`), and the last
    /// record, an open gathering and the event aliases go; `epoch` grows. A
    /// replay under way is left to finish (records stay dropped meanwhile);
    /// what it gives back is not stacked.
    void reset();

private:
    void bumpVersion();

    std::function<void()> m_versionChanged;
    QList<UndoStep> m_undoStack;
    QList<UndoStep> m_redoStack;
    int m_version = 0;
    int m_epoch = 0;
    bool m_replaying = false;
    std::optional<LastRecord> m_lastRecord;
    std::optional<QList<UndoStep>> m_gathering;
    QHash<EventRef, EventRef> m_refAlias;
};
