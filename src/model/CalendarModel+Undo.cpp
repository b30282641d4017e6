// CalendarModel: the undo engine: recording, undo and redo, combined steps and
// the lookups that steps use to find their event.
#include "model/CalendarModel.h"
#include "model/GridEditsSection.h"
#include "model/IdMatch.h"

#include <QPointer>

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

QCoro::Task<std::optional<UndoStep>> runGroup(CalendarModel& model, QList<UndoStep> steps, QString name)
{
    QPointer<CalendarModel> guard(&model);
    const int epoch = model.undoHistory().epoch();
    QList<UndoStep> kept;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        // A group begun on another connection stops between its steps.
        if (!guard || guard->undoHistory().epoch() != epoch)
            co_return std::nullopt;
        if (!steps[i].run)
            continue;
        const std::optional<UndoStep> back = co_await steps[i].run(*guard);
        if (back)
            kept.append(*back);
    }
    if (!guard || kept.isEmpty())
        co_return std::nullopt;
    co_return guard->group(kept, name);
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
    co_return guard->together(kept, name);
}

} // namespace

void CalendarModel::record(const UndoStep& step, const std::optional<QString>& merging)
{
    m_undoHistory.record(step, merging, Clock::shared().now());
}

void CalendarModel::undo()
{
    if (m_undoHistory.replaying())
        return;
    const std::optional<UndoStep> step = m_undoHistory.takeUndo();
    if (!step)
        return;
    showToast(u"Undo "_s + step->title());
    m_undoHistory.setReplaying(true);
    runReplay(this, *step, [this](const UndoStep& back) { m_undoHistory.pushRedo(back); });
}

void CalendarModel::redo()
{
    if (m_undoHistory.replaying())
        return;
    const std::optional<UndoStep> step = m_undoHistory.takeRedo();
    if (!step)
        return;
    showToast(u"Redo "_s + step->title());
    m_undoHistory.setReplaying(true);
    runReplay(this, *step, [this](const UndoStep& back) { m_undoHistory.pushUndo(back); });
}

UndoStep CalendarModel::group(const QList<UndoStep>& steps, const QString& name) const
{
    return UndoStep { name, [steps, name](CalendarModel& model) { return runGroup(model, steps, name); } };
}

UndoStep CalendarModel::together(const QList<UndoStep>& steps, const QString& name) const
{
    return UndoStep { name, [steps, name](CalendarModel& model) { return runTogether(model, steps, name); } };
}

QCoro::Task<void> CalendarModel::asOneStep(QString name, std::function<QCoro::Task<void>()> body)
{
    QPointer<CalendarModel> self(this);
    const int epoch = m_undoHistory.epoch();
    const std::optional<QList<UndoStep>> outer = m_undoHistory.gathering();
    m_undoHistory.setGathering(QList<UndoStep> {});
    try {
        co_await body();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        if (self && self->m_undoHistory.epoch() == epoch)
            self->m_undoHistory.setGathering(outer);
        throw;
    }
    // Begun on another connection: what it gathered belongs to that server,
    // and the gathering now open (if any) is not ours to close.
    if (!self || self->m_undoHistory.epoch() != epoch)
        co_return;
    const QList<UndoStep> gathered = self->m_undoHistory.gathering().value_or(QList<UndoStep> {});
    self->m_undoHistory.setGathering(outer);
    if (gathered.isEmpty())
        co_return;
    self->record(gathered.size() == 1 ? gathered.first() : self->together(gathered, name));
}

EventRef CalendarModel::current(const EventRef& ref) const
{
    const QHash<EventRef, EventRef>& alias = m_undoHistory.refAlias();
    EventRef value = ref;
    for (int hops = 0; hops < maxAliasHops; ++hops) {
        const auto next = alias.constFind(value);
        if (next == alias.cend())
            break;
        value = *next;
    }
    return value;
}

std::optional<CalendarEvent> CalendarModel::event(const EventRef& ref) const
{
    // The event id first: it tells events apart, where most share a calendar.
    for (const CalendarEvent& event : m_events)
        if (sameId(event.eventId, ref.eventId) && sameId(event.calendarId, ref.calendarId))
            return event;
    return std::nullopt;
}

std::optional<Listings::Listing> CalendarModel::listing(const EventRef& ref) const
{
    for (const QList<StructureLayer>* layers : { &m_layers, &resourceLayers() })
        for (const StructureLayer& layer : *layers)
            for (const Listings::Listing& listing : layer.listings)
                if (m_gridEdits->ref(listing) == ref)
                    return listing;
    return std::nullopt;
}
