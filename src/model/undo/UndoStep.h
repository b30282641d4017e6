#pragma once

#include "records/EventRef.h"

#include <QHash>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class CalendarModel;
class CommandScope;

/// One change that can be made against the model. Running it performs the
/// change and gives the step that reverses what it just did, or nothing when
/// it did nothing or nothing can reverse it. A step holds only values; the
/// model is handed to `run` when the step is replayed, and `run` throws nothing
/// but `ScopeEnded` (the model moved to another server meanwhile).
struct UndoStep {
    /// The references under which events live now, by the ones they had
    /// (`UndoHistory::refAlias`).
    using Aliases = QHash<EventRef, EventRef>;

    /// The source of `title`; every step hands it on to the step it returns.
    QString name;
    std::function<QCoro::Task<std::optional<UndoStep>>(CalendarModel&)> run;
    /// Finishes the step for the account of `command`, whose scope has
    /// ended: a step made of requests sends them with the command's client
    /// and tells a refusal when its account is shown again; an event's step
    /// joins that account's edits not yet sent, after those queued before
    /// the switch. `aliases` are those of the history it was taken from, as
    /// they were when that scope ended. A combined step replayed when the
    /// model moves to another server or account finishes its steps this
    /// way, on the server it began on. None for a step that has no such form:
    /// a combined step stops there.
    std::function<QCoro::Task<void>(const CommandScope& command, const Aliases& aliases)> onItsServer;

    /// The text of the menu items and toasts after "Undo " or "Redo ":
    /// "Move Event", "All-Day Change", or the name itself.
    QString title() const { return title(name); }
    static QString title(const QString& name);
};
