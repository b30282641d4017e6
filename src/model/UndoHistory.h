#pragma once

#include "model/LaterTypes.h"
#include "records/EventRef.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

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

    /// `versionChanged` runs after every change of `version`.
    explicit UndoHistory(std::function<void()> versionChanged = {});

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
    /// record and the event aliases go. A replay under way and an open
    /// gathering are left to finish.
    void reset();

private:
    void bumpVersion();

    std::function<void()> m_versionChanged;
    QList<UndoStep> m_undoStack;
    QList<UndoStep> m_redoStack;
    int m_version = 0;
    bool m_replaying = false;
    std::optional<LastRecord> m_lastRecord;
    std::optional<QList<UndoStep>> m_gathering;
    QHash<EventRef, EventRef> m_refAlias;
};
