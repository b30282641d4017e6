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

    /// Stores a structure's raw record and sends it as `command`, answering
    /// whether the server took the body; records no step. With
    /// `renameEvents` the server renames the events made from the structure
    /// too, and the whole range is loaded again. Saves of one structure of
    /// one account go out one at a time, in the order they were asked for.
    /// Handed a command whose scope had ended (the rest of a combined undo
    /// after a switch), nothing is stored or drawn here: the save waits for
    /// its turn and goes to the command's server, a refusal is told when the
    /// account is shown again, and the answer is false, as it is whenever
    /// the scope ends before the server answers.
    QCoro::Task<bool> sendStructure(CommandScope command, QString id, QJsonObject body, bool renameEvents = false);
    /// "Availability Change": puts the structure's raw settings back.
    static UndoStep structureStep(const QString& id, const QJsonObject& raw);
    /// The step named `name` that sends the structure's raw settings `raw`
    /// (through `sendStructure`, with `renameEvents`), and gives back the one
    /// that sends the settings it replaced.
    static UndoStep sendingStep(const QString& name, const QString& id, const QJsonObject& raw, bool renameEvents);

private:
    // The sections below this one that it calls.
    ReachSection& m_reach;
    StructuresSection& m_structures;
    WorkbenchSection& m_workbench;
};
