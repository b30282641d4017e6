// UndoSection: the undo engine: recording, undo and redo, combined steps and
// the aliases that steps follow to find their event.
#include "model/undo/UndoSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"

#include <QPointer>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// How many aliases `current` follows at most, so that a cycle ends.
constexpr int maxAliasHops = 50;

/// Runs a step taken from a stack. Its reverse reaches `then` only while the
/// connection the replay began on is still the model's.
QCoro::Task<void> runReplay(QPointer<CalendarModel> model, UndoStep step, std::function<void(UndoStep)> then)
{
    const int epoch = model->undoHistory().epoch();
    std::optional<UndoStep> back;
    if (step.run)
        back = co_await step.run(*model);
    if (!model)
        co_return;
    model->undoHistory().setReplaying(false);
    if (back && model->undoHistory().epoch() == epoch)
        then(*back);
}

/// Finishes what is left of a combined step, from `from` down, for the
/// account its replay began in, once the model has left that scope: each
/// step goes on in its way to finish on its own server (a step without one
/// is left out), its events found through `aliases`.
QCoro::Task<void> finishOnItsServer(
    CommandScope command, QList<UndoStep> steps, qsizetype from, UndoStep::Aliases aliases)
{
    for (qsizetype i = from; i >= 0; --i) {
        if (!steps[i].onItsServer)
            continue;
        QCoro::Task<void> sending = steps[i].onItsServer(command, aliases);
        co_await std::move(sending);
    }
}

QCoro::Task<std::optional<UndoStep>> runGroup(CalendarModel& model, QList<UndoStep> steps, QString name)
{
    QPointer<CalendarModel> guard(&model);
    const int epoch = model.undoHistory().epoch();
    const CommandScope command = model.command();
    // The aliases of the scope's history, as the steps left them so far.
    UndoStep::Aliases aliases = model.undoHistory().refAlias();
    QList<UndoStep> kept;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        if (!guard)
            co_return std::nullopt;
        // The model moved to another server or account meanwhile: the rest
        // is finished on this one's server, and its reverse goes with the
        // history of the scope it began in.
        if (!command.current()) {
            QCoro::Task<void> finishing = finishOnItsServer(command, steps, i, aliases);
            co_await std::move(finishing);
            co_return std::nullopt;
        }
        // A group whose history was cleared stops between its steps.
        if (guard->undoHistory().epoch() != epoch)
            co_return std::nullopt;
        aliases = guard->undoHistory().refAlias();
        if (!steps[i].run)
            continue;
        const std::optional<UndoStep> back = co_await steps[i].run(*guard);
        if (back)
            kept.append(*back);
    }
    if (!guard || kept.isEmpty())
        co_return std::nullopt;
    co_return guard->undoHistory().group(kept, name);
}

QCoro::Task<std::optional<UndoStep>> runTogether(CalendarModel& model, QList<UndoStep> steps, QString name)
{
    QPointer<CalendarModel> guard(&model);
    // Every step starts before any is awaited, so their server calls overlap.
    std::vector<QCoro::Task<std::optional<UndoStep>>> runs;
    runs.reserve(std::size_t(steps.size()));
    for (const UndoStep& step : steps) {
        if (step.run)
            runs.push_back(step.run(model));
    }
    QList<UndoStep> kept;
    for (QCoro::Task<std::optional<UndoStep>>& run : runs) {
        const std::optional<UndoStep> back = co_await std::move(run);
        if (back)
            kept.append(*back);
    }
    if (!guard || kept.isEmpty())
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

namespace {

/// The steps' way to finish on their own server, when every one has it.
std::function<QCoro::Task<void>(const CommandScope&, const UndoStep::Aliases&)> finishedOnItsServer(
    const QList<UndoStep>& steps)
{
    const bool all = !steps.isEmpty()
        && std::all_of(steps.cbegin(), steps.cend(), [](const UndoStep& step) { return bool(step.onItsServer); });
    if (!all)
        return {};
    return [steps](const CommandScope& command, const UndoStep::Aliases& aliases) {
        return finishOnItsServer(command, steps, steps.size() - 1, aliases);
    };
}

} // namespace

UndoStep UndoSection::group(const QList<UndoStep>& steps, const QString& name) const
{
    return UndoStep { name, [steps, name](CalendarModel& model) { return runGroup(model, steps, name); },
        finishedOnItsServer(steps) };
}

UndoStep UndoSection::together(const QList<UndoStep>& steps, const QString& name) const
{
    return UndoStep { name, [steps, name](CalendarModel& model) { return runTogether(model, steps, name); },
        finishedOnItsServer(steps) };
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
