#pragma once

#include "records/EventRef.h"

#include <QHash>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

class CalendarModel;
class CommandScope;

/// One change that can be made against the model, described once. Its
/// `work` makes the change as a command (`CommandScope`): it sends the
/// step's requests through the command (`CommandScope::send`), lands what
/// they change while the command's scope lasts and gives back the step that
/// reverses what it just did; nothing when it did nothing, when nothing can
/// reverse it, or when the scope has ended (the history the reverse would
/// join went with it). Handed a command whose scope had ended already (the
/// rest of a combined step after the model moved to another server or
/// account), the same work finishes the step for that account: its requests
/// go to its server with its key and a refusal is told when the account is
/// shown again, and an event's edit joins the account's edits not yet sent
/// (`EditQueueSection::queueFor`). So one runner, `run`, runs every step on
/// its own server, now or after a switch.
///
/// A step holds only values; `work` throws nothing but `ScopeEnded`.
struct UndoStep {
    /// The references under which events live now, by the ones they had
    /// (`UndoHistory::refAlias`).
    using Aliases = QHash<EventRef, EventRef>;
    /// The step's work in `command`, its events found through `aliases`
    /// (`UndoSection::followed`): the history's, as the step began.
    using Work
        = std::function<QCoro::Task<std::optional<UndoStep>>(const CommandScope& command, const Aliases& aliases)>;

    UndoStep() = default;
    UndoStep(QString name, Work work = {})
        : name(std::move(name))
        , work(std::move(work))
    {
    }

    /// The source of `title`; every step hands it on to the step it returns.
    QString name;
    Work work;

    /// Runs the step as a command of `model`'s current scope, its events
    /// found through the model's aliases (undo, redo).
    QCoro::Task<std::optional<UndoStep>> run(CalendarModel& model) const;
    /// Runs the step in `command`, whose scope may have ended (the rest of a
    /// combined step): its `work`, nothing without one.
    QCoro::Task<std::optional<UndoStep>> run(const CommandScope& command, const Aliases& aliases) const;

    /// The text of the menu items and toasts after "Undo " or "Redo ":
    /// "Move Event", "All-Day Change", or the name itself.
    QString title() const { return title(name); }
    static QString title(const QString& name);
};
