#pragma once

#include "model/core/LaterTypes.h"
#include "model/core/ModelSection.h"
#include "model/grid/EventSnapshot.h"
#include "model/undo/UndoHistory.h"
#include "model/undo/UndoStep.h"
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
/// combining steps and the steps of events. The commands that record a step
/// once the server has taken a change, and read the structures again, are
/// the sections' own, through the helper `serverSteps` (`ServerSteps.h`).
///
/// A command records the step that reverses the change it has just made;
/// undo and redo replay one step at a time as a command (`UndoStep::run`)
/// and stack what it gives back while the scope they began in lasts. Each
/// event step finds its event through the aliases it is handed (`followed`).
class ServerScope;

class UndoSection final : public UndoHistory, private ModelSection {
public:
    explicit UndoSection(CalendarModel& core);

    using Times = std::pair<QDateTime, QDateTime>;
    // ---- The engine ----

    using UndoHistory::record;
    /// Records the step that reverses a change just made, now (see `UndoHistory::record`).
    /// Only repeated saves of one thing pass a merging key.
    void record(const UndoStep& step, const std::optional<QString>& merging = std::nullopt);
    /// Shows "Undo <title>" and replays the newest undo step; its reverse goes on the redo stack.
    void undo();
    /// Shows "Redo <title>" and replays the newest redo step; its reverse goes on the undo stack.
    void redo();
    /// One step that runs `steps` one after another, last first, in the
    /// command it is run in: after a switch the rest finish for its account.
    UndoStep group(const QList<UndoStep>& steps, const QString& name) const;
    /// One step that runs `steps` all at once; their reverses keep the list's order.
    UndoStep together(const QList<UndoStep>& steps, const QString& name) const;
    /// Runs `body` and records the steps recorded meanwhile as one: nothing for
    /// none, the step itself for one, `together` under `name` for more.
    QCoro::Task<void> asOneStep(QString name, std::function<QCoro::Task<void>()> body);
    /// The reference under which the event now lives (at most 50 aliases followed).
    EventRef current(const EventRef& ref) const;
    /// The reference under which the event lives by `aliases`, as `current`.
    static EventRef followed(const UndoStep::Aliases& aliases, const EventRef& ref);

    // ---- The repetition step and earlier values (UndoSection+Events.cpp) ----

    /// The earlier values of `props` read from the event's detail, in the form
    /// the change takes; none without a detail or for a key it cannot read.
    static std::optional<QJsonObject> undoProps(const QJsonObject& props, const std::optional<EventDetail>& detail);
};
