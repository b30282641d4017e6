#pragma once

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
    /// The source of `title`; every step hands it on to the step it returns.
    QString name;
    std::function<QCoro::Task<std::optional<UndoStep>>(CalendarModel&)> run;
    /// For a step made only of requests to its server: sends them with the
    /// client of `command`, whose scope has ended, and tells a refusal when
    /// its account is shown again. A combined step replayed when the model
    /// moves to another server or account finishes its steps this way, on
    /// the server it began on. None for a step that changes what the model
    /// holds (an event's, through its queue): it stops there.
    std::function<QCoro::Task<void>(const CommandScope&)> onItsServer;

    /// The text of the menu items and toasts after "Undo " or "Redo ":
    /// "Move Event", "All-Day Change", or the name itself.
    QString title() const { return title(name); }
    static QString title(const QString& name);
};
