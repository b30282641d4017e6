#pragma once

#include "model/EventSnapshot.h"
#include "model/LaterTypes.h"
#include "model/ModelSection.h"
#include "model/UndoHistory.h"
#include "model/UndoStep.h"
#include "net/AdminAPI.h"
#include "records/EventRef.h"
#include "records/Poll.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

/// Undo and redo: the stacks and their bookkeeping (`UndoHistory`) and the
/// commands that need the rest of the model: recording, replaying a step,
/// combining steps, the steps of events and server calls, and the commands that record a step once the server has taken
/// the change.
///
/// A command records the step that reverses the change it has just made;
/// undo and redo replay one step at a time in a task and stack what it gives
/// back. Each event step finds its event through `current` when it runs.
class ServerScope;

class UndoSection final : public UndoHistory, private ModelSection {
public:
    explicit UndoSection(CalendarModel& core);

    using Times = std::pair<QDateTime, QDateTime>;
    /// One server call made with the current connection's client.
    using ServerCall = std::function<QCoro::Task<void>(AdminAPI)>;

    // ---- The engine ----

    using UndoHistory::record;
    /// Records the step that reverses a change just made, now (see `UndoHistory::record`).
    /// Only repeated saves of one thing pass a merging key.
    void record(const UndoStep& step, const std::optional<QString>& merging = std::nullopt);
    /// Shows "Undo <title>" and replays the newest undo step; its reverse goes on the redo stack.
    void undo();
    /// Shows "Redo <title>" and replays the newest redo step; its reverse goes on the undo stack.
    void redo();
    /// One step that runs `steps` one after another, last first.
    UndoStep group(const QList<UndoStep>& steps, const QString& name) const;
    /// One step that runs `steps` all at once; their reverses keep the list's order.
    UndoStep together(const QList<UndoStep>& steps, const QString& name) const;
    /// Runs `body` and records the steps recorded meanwhile as one: nothing for
    /// none, the step itself for one, `together` under `name` for more.
    QCoro::Task<void> asOneStep(QString name, std::function<QCoro::Task<void>()> body);
    /// The reference under which the event now lives (at most 50 aliases followed).
    EventRef current(const EventRef& ref) const;

    // ---- The repetition step and earlier values (UndoSection+Events.cpp) ----

    /// The earlier values of `props` read from the event's detail, in the form
    /// the change takes; none without a detail or for a key it cannot read.
    static std::optional<QJsonObject> undoProps(const QJsonObject& props, const std::optional<EventDetail>& detail);

    // ---- Server steps (UndoSection+Server.cpp) ----
    // A command's step is recorded once its server call has succeeded; a
    // failed one shows its text and reads the structures again.

    /// A step that makes `undo` and gives back the step making `redo`.
    UndoStep serverStep(const QString& name, const ServerCall& undo, const ServerCall& redo);
    /// Runs `action`, and once it has succeeded records the step that runs `back`.
    void perform(const QString& name, const ServerCall& action, const ServerCall& back);
    /// `perform(name, action, back)`, answering whether the action succeeded.
    QCoro::Task<bool> performing(QString name, ServerCall action, ServerCall back);
    /// Runs `operation` in a task with the current connection; a success
    /// refreshes the structures, a failure becomes the error text and then
    /// refreshes them too, so the views show the server's state again.
    void perform(const ServerCall& operation);
    /// `perform(operation)` under `begun`, the scope the caller took when
    /// the user acted, answering whether the call succeeded. The structures
    /// are read again without waiting for them.
    QCoro::Task<bool> performed(ServerScope begun, ServerCall operation);
    /// Shows a failed server step: its text as the error, the structures
    /// read again, and the text again once they are.
    QCoro::Task<void> stepFailed(QString text);
};
