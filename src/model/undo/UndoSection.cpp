// UndoSection: the undo engine: recording, undo and redo, combined steps and
// the aliases that steps follow to find their event.
#include "model/undo/UndoSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"

#include <QPointer>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// How many aliases `current` follows at most, so that a cycle ends.
constexpr int maxAliasHops = 50;

/// Runs a step taken from a stack as a command of the scope it was taken
/// in. Its reverse reaches `then` only while that scope's history is the
/// model's: after a switch the step finishes on its own server, and the
/// history it would join went with its scope.
QCoro::Task<void> runReplay(QPointer<CalendarModel> model, UndoStep step, std::function<void(UndoStep)> then)
{
    const int epoch = model->undoHistory().epoch();
    QCoro::Task<std::optional<UndoStep>> running = step.run(*model);
    const std::optional<UndoStep> back = co_await std::move(running);
    if (!model || model->undoHistory().epoch() != epoch)
        co_return;
    model->undoHistory().setReplaying(false);
    if (back)
        then(*back);
}

/// One step of a combined one: its work in `command`. A scope that ends
/// while it runs ends only this step (`ScopeEnded`); the rest go on.
QCoro::Task<std::optional<UndoStep>> runPart(UndoStep step, CommandScope command, UndoStep::Aliases aliases)
{
    QCoro::Task<std::optional<std::optional<UndoStep>>> running = unlessEnded(step.run(command, aliases));
    co_return (co_await std::move(running)).value_or(std::nullopt);
}

QCoro::Task<std::optional<UndoStep>> runGroup(
    CommandScope command, UndoStep::Aliases aliases, QList<UndoStep> steps, QString name)
{
    QPointer<CalendarModel> guard(command.owner());
    const int epoch = guard ? guard->undoHistory().epoch() : 0;
    QList<UndoStep> kept;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        // Once the model moved to another server or account, the rest is
        // finished on this one's server, its events found through the
        // aliases as the scope left them, and its reverse goes with the
        // history of the scope it began in.
        if (command.current()) {
            // A group whose history was cleared stops between its steps.
            if (!guard || guard->undoHistory().epoch() != epoch)
                co_return std::nullopt;
            aliases = guard->undoHistory().refAlias();
        }
        QCoro::Task<std::optional<UndoStep>> running = runPart(steps[i], command, aliases);
        const std::optional<UndoStep> back = co_await std::move(running);
        if (back && command.current())
            kept.append(*back);
    }
    if (!guard || !command.current() || kept.isEmpty())
        co_return std::nullopt;
    co_return guard->undoHistory().group(kept, name);
}

QCoro::Task<std::optional<UndoStep>> runTogether(
    CommandScope command, UndoStep::Aliases aliases, QList<UndoStep> steps, QString name)
{
    QPointer<CalendarModel> guard(command.owner());
    // Every step starts before any is awaited, so their server calls overlap.
    std::vector<QCoro::Task<std::optional<UndoStep>>> runs;
    runs.reserve(std::size_t(steps.size()));
    for (const UndoStep& step : steps)
        runs.push_back(runPart(step, command, aliases));
    QList<UndoStep> kept;
    for (QCoro::Task<std::optional<UndoStep>>& run : runs) {
        const std::optional<UndoStep> back = co_await std::move(run);
        if (back)
            kept.append(*back);
    }
    if (!guard || !command.current() || kept.isEmpty())
        co_return std::nullopt;
    co_return guard->undoHistory().together(kept, name);
}

} // namespace

UndoSection::UndoSection(CalendarModel& core)
    : UndoHistory([this] { mark(ModelField::UndoVersion); })
    , ModelSection(core)
{
}

void UndoSection::record(const UndoStep& step, const std::optional<QString>& merging)
{
    UndoHistory::record(step, merging, Clock::shared().now());
}

void UndoSection::undo()
{
    if (replaying())
        return;
    const std::optional<UndoStep> step = takeUndo();
    if (!step)
        return;
    core().showToast(u"Undo "_s + step->title());
    setReplaying(true);
    runReplay(&core(), *step, [this](const UndoStep& back) { pushRedo(back); });
}

void UndoSection::redo()
{
    if (replaying())
        return;
    const std::optional<UndoStep> step = takeRedo();
    if (!step)
        return;
    core().showToast(u"Redo "_s + step->title());
    setReplaying(true);
    runReplay(&core(), *step, [this](const UndoStep& back) { pushUndo(back); });
}

UndoStep UndoSection::group(const QList<UndoStep>& steps, const QString& name) const
{
    return UndoStep { name, [steps, name](const CommandScope& command, const UndoStep::Aliases& aliases) {
                         return runGroup(command, aliases, steps, name);
                     } };
}

UndoStep UndoSection::together(const QList<UndoStep>& steps, const QString& name) const
{
    return UndoStep { name, [steps, name](const CommandScope& command, const UndoStep::Aliases& aliases) {
                         return runTogether(command, aliases, steps, name);
                     } };
}

QCoro::Task<void> UndoSection::asOneStep(QString name, std::function<QCoro::Task<void>()> body)
{
    QPointer<CalendarModel> self(&core());
    const int epoch = this->epoch();
    const std::optional<QList<UndoStep>> outer = gathering();
    setGathering(QList<UndoStep> {});
    // A failure puts the outer gathering back and goes on to the caller.
    QCoro::Task<Tried<void>> running = tried(body());
    if (const Tried<void> ran = co_await std::move(running); !ran) {
        if (self && self->undoHistory().epoch() == epoch)
            self->undoHistory().setGathering(outer);
        std::rethrow_exception(ran.cause());
    }
    // Begun on another connection: what it gathered belongs to that server,
    // and the gathering now open (if any) is not ours to close.
    if (!self || self->undoHistory().epoch() != epoch)
        co_return;
    UndoSection& history = self->undoHistory();
    const QList<UndoStep> gathered = history.gathering().value_or(QList<UndoStep> {});
    history.setGathering(outer);
    if (gathered.isEmpty())
        co_return;
    history.record(gathered.size() == 1 ? gathered.first() : history.together(gathered, name));
}

EventRef UndoSection::current(const EventRef& ref) const
{
    return followed(refAlias(), ref);
}

EventRef UndoSection::followed(const UndoStep::Aliases& alias, const EventRef& ref)
{
    EventRef value = ref;
    for (int hops = 0; hops < maxAliasHops; ++hops) {
        const auto next = alias.constFind(value);
        if (next == alias.cend())
            break;
        value = *next;
    }
    return value;
}
