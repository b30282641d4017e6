#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/undo/UndoStep.h"

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

class CommandScope;

/// Sending a structure's raw record: stored here at once, drawn on the
/// workbench, then sent, the saves of one structure one at a time in the
/// order they were asked for (the structures' lines of saves); and the undo
/// step that sends a record back. Below the structure commands and the
/// settings editor's draft, which both save through it.
class StructureSendsSection final : private ModelSection {
public:
    explicit StructureSendsSection(
        CalendarModel& core, ReachSection& reach, StructuresSection& structures, WorkbenchSection& workbench);

    /// Stores a structure's raw record and sends it, answering whether the
    /// server took the body; records no step. With `renameEvents` the server
    /// renames the events made from the structure too, and the whole range is
    /// loaded again. Saves of one structure go out one at a time, in the order
    /// they were asked for.
    QCoro::Task<bool> sendStructure(QString id, QJsonObject body, bool renameEvents = false);
    /// "Availability Change": puts the structure's raw settings back.
    UndoStep structureStep(const QString& id, const QJsonObject& raw);
    /// Sends the structure's raw settings with the client of `command`, whose
    /// scope has ended: a step of a combined undo finished on its own server.
    /// Nothing is stored here; a refusal is told when the account is shown again.
    static QCoro::Task<void> sendOnItsServer(CommandScope command, QString id, QJsonObject raw, bool renameEvents);

private:
    // The sections below this one that it calls.
    ReachSection& m_reach;
    StructuresSection& m_structures;
    WorkbenchSection& m_workbench;
};
